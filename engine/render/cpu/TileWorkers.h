#pragma once
// Threads that share out numbered jobs in two batches (a frame's set-up, then its tiles): start()
// hands the threads the jobs of the first batch, then, once every one of those is done, those of the
// second; finish() has the caller take its share of the jobs left and returns when all are done. A
// job is taken by exactly one thread. Each start() begins a round, which finish() ends.

#include <atomic>
#include <condition_variable>
#include <functional>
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

    // `threads` beside the caller's own (0: the caller does every job).
    explicit TileWorkers(int threads);
    ~TileWorkers();
    TileWorkers(const TileWorkers&) = delete;
    TileWorkers& operator=(const TileWorkers&) = delete;

    // Threads that can draw beside the caller on this machine: one less than the cores the
    // process may use.
    static int helpersForThisMachine();

    // The threads start on the jobs, and the caller goes on with its own work meanwhile.
    void start(Batch first, Batch then);
    void start(Batch only);
    void finish();
    // Threads that may run jobs at once, the caller included (the `thread` numbers are below it).
    int width() const { return static_cast<int>(threads_.size()) + 1; }

  private:
    void work(int thread);
    void drain(int thread);
    // Waits until every job of the first batch is done.
    void awaitFirst();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_, firstDone_;
    Batch first_, then_;
    std::atomic<int> next_{0};      // the next job to take: the first batch's, then the second's
    std::atomic<int> finished_{0};  // jobs of the first batch done
    int inside_ = 0;                // helpers in the round (taking or running its jobs)
    unsigned long round_ = 0;       // bumped for each start(), so a helper joins each once at most
    bool started_ = false;          // a round the caller has not finished
    bool stop_ = false;
};

}  // namespace engine
