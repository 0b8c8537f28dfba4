#pragma once
// Holds the frame rate by the 3D resolution scale: fed the time each frame took, it lowers the
// scale a step once frames have been slow for a moment and raises it a smaller step once they
// have been fast for longer (a band between the two keeps it from hunting). A step down is judged
// by the frames after it: when they are no faster, the step is undone and not tried again for a
// while, since a renderer whose cost lies elsewhere than in its pixels only loses sharpness by it.
// Without the automatic setting it gives the chosen scale.

#include "engine/render/RenderSettings.h"

namespace engine {

class AutoResolution {
  public:
    static constexpr float kTargetFps = 120;
    static constexpr float kLowest = 0.5f;  // it never goes below this by itself
    static constexpr float kDownStep = 0.1f;
    static constexpr float kUpStep = 0.05f;
    // Slower than the target by this share for kDownAfter seconds: a step down.
    static constexpr float kSlowShare = 1.05f;
    static constexpr float kDownAfter = 0.25f;
    // Faster than this share of the target's frame time for kUpAfter seconds: a step up.
    static constexpr float kFastShare = 0.7f;
    static constexpr float kUpAfter = 1.0f;
    // After a step down, frames for kJudgeFor seconds must take under kGain of the time frames took
    // before it; else the step is undone and the scale kept from below it for kRetryAfter seconds.
    static constexpr float kJudgeFor = 0.5f;
    static constexpr float kGain = 0.97f;
    static constexpr float kRetryAfter = 10.0f;
    // The first frames once turned on (shaders made, the scene's first sight of things) are no
    // measure of the frame rate; they are not counted.
    static constexpr float kSettleFor = 1.0f;

    // One frame that took `seconds` of work; returns the scale to draw the next frame at.
    float update(float seconds, const RenderSettings& settings);
    float scale() const { return scale_; }

  private:
    float scale_ = 1;
    float average_ = 0;  // smoothed frame time
    float slowFor_ = 0, fastFor_ = 0;
    bool automatic_ = false;
    float settleFor_ = 0;
    float before_ = 0;  // the smoothed frame time before the step down being judged; 0 when none is
    float judgedFor_ = 0;
    float stepFrom_ = 1;
    float floor_ = 0, floorFor_ = 0;  // the least scale for now, and for how long yet
};

}  // namespace engine
