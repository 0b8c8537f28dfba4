#include "sdk/ads/AdWorker.h"

#include <exception>
#include <string>

namespace sdk {

// A handler that throws must not take the SDK thread (or the page's loop), and every later event,
// with it: what it throws is logged.
void AdWorker::runGuarded(const std::function<void()>& task) {
    try {
        task();
    } catch (const std::exception& e) {
        log_.error(std::string("ad event handler failed: ") + e.what());
    } catch (...) {
        log_.error("ad event handler failed");
    }
}

#ifdef __EMSCRIPTEN__
AdWorker::AdWorker(engine::Log& log) : log_(log) {}

AdWorker::~AdWorker() {
    stop();
}

void AdWorker::stop() {
    stopping_ = true;
    queue_.clear();
}

void AdWorker::enqueue(std::function<void()> task) {
    if (!stopping_) queue_.push_back(std::move(task));
}

void AdWorker::drain() {
    if (busy_) return;
    // What the tasks enqueue as they run is run too, as on the SDK thread before it goes idle.
    while (!stopping_ && !queue_.empty()) {
        auto task = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        runGuarded(task);
        busy_ = false;
    }
}

void AdWorker::run() {}
#else
AdWorker::AdWorker(engine::Log& log) : log_(log), thread_([this] { run(); }) {}

AdWorker::~AdWorker() {
    stop();
}

void AdWorker::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    idle_.notify_all();
    if (thread_.joinable() && !onWorkerThread()) thread_.join();
}

void AdWorker::enqueue(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void AdWorker::drain() {
    if (onWorkerThread()) return;
    std::unique_lock lock(mutex_);
    // The busy flag matters because a running task has already left the queue, so an empty queue
    // alone does not mean the work is done.
    idle_.wait(lock, [this] { return stopping_ || (queue_.empty() && !busy_); });
}

void AdWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) break;
        auto task = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        runGuarded(task);
        // Released before relocking: what the task captured may enqueue as it goes.
        task = nullptr;
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

#endif

}  // namespace sdk
