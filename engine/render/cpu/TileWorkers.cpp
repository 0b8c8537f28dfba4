/*
 * Worker threads and callers in wait() drain one mutex-guarded list of unfinished batches through
 * the same take() and run() pair. A batch is done once its entry has left the list, so
 * dependencies and waits only look for its ticket. Finishing a batch wakes every sleeper, since it
 * may have freed jobs elsewhere or ended a wait.
 */
#include "engine/render/cpu/TileWorkers.h"

#include <sched.h>

#include <algorithm>

namespace engine {

TileWorkers::TileWorkers(int threads) {
    for (int t = 0; t < threads; ++t) threads_.emplace_back([this, t] { work(t + 1); });
}

TileWorkers::~TileWorkers() {
    finish();
    {
        // Set under the lock, so that no thread can miss it between checking stop_ and going to
        // sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int TileWorkers::helpersForThisMachine() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int cores = sched_getaffinity(0, sizeof(cpus), &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    // 8 usable cores give 7 helpers, 64 give 15; a failed query counts as one core and gives none.
    return std::clamp(cores - 1, 0, 15);
}

TileWorkers::Ticket TileWorkers::add(Batch batch, Ticket after) {
    Ticket ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = ++last_;
        batch.count = std::max(batch.count, 0);
        // One without jobs is done once the batch it waits for is.
        if (batch.count == 0 && (after == 0 || doneLocked(after))) return ticket;
        batches_.push_back({ticket, after, std::move(batch)});
    }
    changed_.notify_all();
    return ticket;
}

bool TileWorkers::doneLocked(Ticket ticket) const {
    for (const Entry& e : batches_) {
        if (e.ticket == ticket) return false;
    }
    return true;
}

bool TileWorkers::done(Ticket ticket) {
    std::lock_guard lock(mutex_);
    return doneLocked(ticket);
}

bool TileWorkers::take(Entry*& entry, int& job) {
    for (Entry& e : batches_) {
        // A batch with all its jobs handed out stays listed until they finish, and is passed over
        // here.
        if (e.next < e.batch.count && (e.after == 0 || doneLocked(e.after))) {
            entry = &e;
            job = e.next++;
            return true;
        }
    }
    return false;
}

void TileWorkers::run(std::unique_lock<std::mutex>& lock, Entry& entry, int job, int thread) {
    lock.unlock();
    // The entry outlives the unlocked call: list nodes never move, and it cannot be removed before
    // this job is counted.
    entry.batch.run(job, thread);
    lock.lock();
    if (++entry.done < entry.batch.count) return;
    // Nothing refers to a batch all of whose jobs are done; those without jobs that waited for it
    // (or for one of them) are done with it.
    batches_.remove_if([&](const Entry& e) { return &e == &entry; });
    // Erasing one empty batch may release another: once 5 is done, an empty 6 waiting for it goes,
    // then an empty 7 waiting for 6.
    for (bool more = true; more;) {
        more = false;
        for (auto it = batches_.begin(); it != batches_.end(); ++it) {
            if (it->batch.count == 0 && doneLocked(it->after)) {
                batches_.erase(it);
                more = true;
                break;
            }
        }
    }
    changed_.notify_all();
}

void TileWorkers::wait(Ticket ticket) {
    std::unique_lock lock(mutex_);
    while (!doneLocked(ticket)) {
        Entry* entry = nullptr;
        int job = 0;
        if (take(entry, job)) {
            run(lock, *entry, job, 0);
        } else {
            changed_.wait(lock);
        }
    }
}

void TileWorkers::work(int thread) {
    std::unique_lock lock(mutex_);
    for (;;) {
        Entry* entry = nullptr;
        int job = 0;
        if (take(entry, job)) {
            run(lock, *entry, job, thread);
            continue;
        }
        // Reached only when no job can be taken, so stopping does not skip free jobs.
        if (stop_) return;
        changed_.wait(lock);
    }
}

}  // namespace engine
