#pragma once
// The clock of a run: scaled and unscaled frame time, time since start, time scale, fixed steps.

#include <algorithm>
#include <cstdint>

namespace engine {

class GameTime {
  public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;

    // Scaled frame time; during a fixed step (trigger callbacks) it is the step length.
    float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Scaled seconds since the run began.
    float time() const { return static_cast<float>(time_); }
    double timePrecise() const { return time_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }
    std::int64_t frameCount() const { return frameCount_; }

    // Advances the clock by one frame of `realSeconds`; returns how many fixed steps are due.
    int beginFrame(float realSeconds) {
        ++frameCount_;
        unscaledDeltaTime_ = std::max(0.0f, realSeconds);
        unscaledTime_ += unscaledDeltaTime_;
        deltaTime_ = std::min(unscaledDeltaTime_, kMaxFrameTime) * timeScale_;
        time_ += deltaTime_;
        fixedAccumulator_ += deltaTime_;
        int steps = 0;
        // A small tolerance keeps 0.02 s frames from drifting into an extra or a missing step.
        while (fixedAccumulator_ + 1e-7 >= kFixedStep) {
            fixedAccumulator_ -= kFixedStep;
            ++steps;
        }
        return steps;
    }
    void setInFixedStep(bool inStep) { inFixedStep_ = inStep; }

  private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    float timeScale_ = 1;
    double fixedAccumulator_ = 0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
