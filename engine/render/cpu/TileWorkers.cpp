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

void TileWorkers::awaitFirst() {
    if (finished_.load(std::memory_order_acquire) == first_.count) return;
    std::unique_lock lock(mutex_);
    firstDone_.wait(lock, [this] { return finished_.load(std::memory_order_acquire) == first_.count; });
}

void TileWorkers::drain(int thread) {
    const int total = first_.count + then_.count;
    for (int j = next_.fetch_add(1, std::memory_order_relaxed); j < total;
         j = next_.fetch_add(1, std::memory_order_relaxed)) {
        if (j < first_.count) {
            first_.run(j, thread);
            if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == first_.count) {
                // Taken so that no thread can be between its look and its wait.
                { std::lock_guard lock(mutex_); }
                firstDone_.notify_all();
            }
            continue;
        }
        awaitFirst();
        then_.run(j - first_.count, thread);
    }
}

void TileWorkers::start(Batch first, Batch then) {
    finish();
    if (first.count <= 0 && then.count <= 0) return;
    {
        std::lock_guard lock(mutex_);
        first_ = std::move(first);
        first_.count = std::max(first_.count, 0);
        then_ = std::move(then);
        then_.count = std::max(then_.count, 0);
        next_.store(0, std::memory_order_relaxed);
        finished_.store(0, std::memory_order_relaxed);
        ++round_;
        started_ = true;
    }
    wake_.notify_all();
}

void TileWorkers::start(Batch only) {
    start(std::move(only), Batch{});
}

void TileWorkers::finish() {
    if (!started_) return;
    drain(0);
    // Every job is taken: only the threads still in the round are waited for, not one that has yet
    // to wake (on a busy machine it may wait long for a core; it joins the next round instead).
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return inside_ == 0; });
    started_ = false;
    first_ = {};
    then_ = {};
}

void TileWorkers::work(int thread) {
    unsigned long seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || (started_ && round_ != seen); });
            if (stop_) return;
            seen = round_;
            ++inside_;
        }
        drain(thread);
        bool last = false;
        {
            std::lock_guard lock(mutex_);
            last = --inside_ == 0;
        }
        if (last) done_.notify_one();
    }
}

}  // namespace engine
