#pragma once
// Work handed to the main thread from other threads (SDK callbacks); drained once per frame.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
  public:
    void post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
    }
    // Runs everything posted so far, in order; work posted while draining waits for the next drain.
    void drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(work_);
        }
        for (auto& w : batch) w();
    }

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> work_;
};

}  // namespace engine
