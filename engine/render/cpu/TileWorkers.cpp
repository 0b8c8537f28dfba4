/*
 * Runs numbered jobs on a fixed set of threads, one round at a time. start() publishes the job and
 * its count under the mutex and wakes the helpers, which take numbers from an atomic counter.
 * finish() takes numbers on the calling thread too, then waits until the helpers have left the
 * round.
 */
#include "engine/render/cpu/TileWorkers.h"

#include <sched.h>

#include <algorithm>

namespace engine {

TileWorkers::TileWorkers(int threads) {
    for (int t = 0; t < threads; ++t) threads_.emplace_back([this, t] { work(t + 1); });
}

TileWorkers::~TileWorkers() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int TileWorkers::helpersForThisMachine() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int cores = sched_getaffinity(0, sizeof(cpus), &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    return std::clamp(cores - 1, 0, 15);
}

void TileWorkers::drain(int thread) {
    for (int j = next_.fetch_add(1, std::memory_order_relaxed); j < count_;
         j = next_.fetch_add(1, std::memory_order_relaxed)) {
        job_(j, thread);
    }
}

void TileWorkers::start(int count, std::function<void(int, int)> job) {
    // drain() reads job_ and count_ without the lock, so the previous round must be over before
    // they are replaced.
    finish();
    if (count <= 0) return;
    {
        std::lock_guard lock(mutex_);
        job_ = std::move(job);
        count_ = count;
        next_.store(0, std::memory_order_relaxed);
        // Helpers that wake too late to get a number are counted too, so finish() cannot clear
        // job_ under them.
        busy_ = static_cast<int>(threads_.size());
        ++round_;
        started_ = true;
    }
    wake_.notify_all();
}

void TileWorkers::finish() {
    if (!started_) return;
    drain(0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    started_ = false;
    job_ = nullptr;
}

void TileWorkers::work(int thread) {
    unsigned long seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_) return;
            seen = round_;
        }
        drain(thread);
        bool last = false;
        {
            std::lock_guard lock(mutex_);
            last = --busy_ == 0;
        }
        if (last) done_.notify_one();
    }
}

}  // namespace engine
