#pragma once
// Threads that share out numbered jobs (a frame's tiles): start() hands jobs 0..count-1 to the
// threads, and finish() has the caller take its share of those left and returns when all are
// done. A job number is taken by exactly one thread.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class TileWorkers {
  public:
    // `threads` beside the caller's own (0: the caller does every job).
    explicit TileWorkers(int threads);
    ~TileWorkers();
    TileWorkers(const TileWorkers&) = delete;
    TileWorkers& operator=(const TileWorkers&) = delete;

    // Threads that can draw beside the caller on this machine: one less than the cores the
    // process may use.
    static int helpersForThisMachine();

    // The threads start on the jobs, and the caller goes on with its own work meanwhile.
    void start(int count, std::function<void(int job, int thread)> job);
    void finish();
    // Threads that may run jobs at once, the caller included (the `thread` numbers are below it).
    int width() const { return static_cast<int>(threads_.size()) + 1; }

  private:
    void work(int thread);
    void drain(int thread);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::function<void(int, int)> job_;
    int count_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;             // helpers still in this round
    unsigned long round_ = 0;  // bumped for each start(), so a helper joins each round once
    bool started_ = false;     // a round the caller has not finished
    bool stop_ = false;
};

}  // namespace engine
