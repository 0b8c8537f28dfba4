#pragma once
// The SDK thread: runs the networks' events in the order they were raised, away from the main thread.
// In the page, which has one thread, they run on the main loop instead, when it drains the queue
// (AdsControl::sync, once a frame), in the same order.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

namespace sdk {

class AdWorker {
  public:
    explicit AdWorker(engine::Log& log);
    // Drops the tasks not yet started, and waits for the one that runs.
    ~AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    void enqueue(std::function<void()> task);
    // Returns once every task enqueued so far, and every task those enqueued, has run.
    // Called on the SDK thread itself it returns at once, since waiting there could never end.
    void drain();
#ifdef __EMSCRIPTEN__
    bool onWorkerThread() const {
        return busy_;
    }
#else
    bool onWorkerThread() const {
        return std::this_thread::get_id() == thread_.get_id();
    }
#endif
    // Same as the destructor; later enqueues are dropped.
    void stop();

  private:
    void run();
    void runGuarded(const std::function<void()>& task);

    engine::Log& log_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
#ifndef __EMSCRIPTEN__
    // Last, so that it starts once everything above exists.
    std::thread thread_;
#endif
};

}  // namespace sdk
