#pragma once
// Threads that share out batches of numbered jobs (a frame's set-up, a frame's tiles). A batch may
// wait for another to be done first (a frame's tiles for its set-up); the threads take jobs from the
// oldest batch that has some free, so that one frame's set-up fills the time its tiles leave, and
// the caller goes on meanwhile. wait() has the caller take jobs too until a batch is done. A job is
// taken by exactly one thread.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class TileWorkers {
  public:
    // `count` jobs, numbered from 0; `thread` names the thread that runs one (0 the caller's).
    struct Batch {
        int count = 0;
        std::function<void(int job, int thread)> run;
    };
    // Names a batch once added, from 1 up; 0 names none.
    using Ticket = std::uint64_t;

    // `threads` beside the caller's own (0: the caller does every job, in wait()).
    explicit TileWorkers(int threads);
    ~TileWorkers();
    TileWorkers(const TileWorkers&) = delete;
    TileWorkers& operator=(const TileWorkers&) = delete;

    // Threads that can draw beside the caller on this machine: one less than the cores the
    // process may use.
    static int helpersForThisMachine();

    // Adds a batch whose jobs are taken once the batch `after` is done (0: at once); the threads
    // start on it and the caller goes on. What `run` reads must stay until the batch is done.
    Ticket add(Batch batch, Ticket after = 0);
    // The caller takes jobs (of that batch or any other it may) until the batch `ticket` is done.
    void wait(Ticket ticket);
    // Until every batch added is done.
    void finish() { wait(last_); }
    bool done(Ticket ticket);
    // Threads that may run jobs at once, the caller included (the `thread` numbers are below it).
    int width() const { return static_cast<int>(threads_.size()) + 1; }

  private:
    struct Entry {
        Ticket ticket;
        Ticket after;
        Batch batch;
        int next = 0;  // the next job to take
        int done = 0;  // jobs done
    };
    // Under the lock: whether `ticket` is done (batches leave the list once done).
    bool doneLocked(Ticket ticket) const;
    // Under the lock: a job free to take, from the oldest batch that has one; false if none is.
    bool take(Entry*& entry, int& job);
    // Runs a job taken, then counts it done under the lock (which `lock` holds again after).
    void run(std::unique_lock<std::mutex>& lock, Entry& entry, int job, int thread);
    void work(int thread);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable changed_;  // a batch was added or is done, or the threads are to stop
    std::list<Entry> batches_;         // not yet done, oldest first
    Ticket last_ = 0;                  // the latest added
    bool stop_ = false;
};

}  // namespace engine
