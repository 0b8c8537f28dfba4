/*
 * Picks the 3D resolution scale from the frame times it is fed, one call a frame. A call goes
 * through stages that may return early: setting off, settling, judging the last step down, and
 * only then adding up slow or fast time towards a new step. A zero in average_ or before_ stands
 * for no sample and no step under judgement.
 */
#include "engine/render/AutoResolution.h"

#include <algorithm>

namespace engine {

float AutoResolution::update(float seconds, const RenderSettings& settings) {
    if (!settings.autoResolution) {
        automatic_ = false;
        scale_ = settings.resolutionScale;
        return scale_;
    }
    if (!automatic_) {
        // Turned on: start from the chosen scale with a fresh history.
        automatic_ = true;
        scale_ = settings.resolutionScale;
        average_ = 0;
        slowFor_ = fastFor_ = 0;
        before_ = judgedFor_ = floorFor_ = 0;
        settleFor_ = kSettleFor;
    }
    // The negated test turns away NaN along with zero and negative times.
    if (!(seconds > 0)) return scale_;
    if (settleFor_ > 0) {
        settleFor_ -= seconds;
        return scale_;
    }
    seconds = std::min(seconds, 0.25f);  // a hitch (a load) is not the frame rate
    average_ = average_ == 0 ? seconds : average_ + (seconds - average_) * 0.15f;
    floorFor_ = std::max(0.0f, floorFor_ - seconds);
    if (before_ > 0) {
        judgedFor_ += seconds;
        if (judgedFor_ < kJudgeFor) return scale_;
        // With before_ at 10 ms, an average above 9.7 ms undoes the step.
        if (average_ > before_ * kGain) {
            scale_ = stepFrom_;
            floor_ = stepFrom_;
            floorFor_ = kRetryAfter;
            average_ = 0;
            slowFor_ = fastFor_ = 0;
        }
        before_ = 0;
        return scale_;
    }
    const float lowest = floorFor_ > 0 ? std::max(kLowest, floor_) : kLowest;
    const float budget = 1.0f / kTargetFps;
    // The budget is 8.33 ms: above 8.75 ms is slow, below 5.83 ms fast, and between them both
    // timers restart.
    if (average_ > budget * kSlowShare) {
        slowFor_ += seconds;
        fastFor_ = 0;
    } else if (average_ < budget * kFastShare) {
        fastFor_ += seconds;
        slowFor_ = 0;
    } else {
        slowFor_ = fastFor_ = 0;
    }
    if (slowFor_ >= kDownAfter && scale_ > lowest) {
        before_ = average_;
        judgedFor_ = 0;
        stepFrom_ = scale_;
        scale_ = std::max(lowest, scale_ - kDownStep);
        slowFor_ = 0;
        average_ = 0;  // judge the new scale by its own frames
    } else if (fastFor_ >= kUpAfter && scale_ < 1) {
        scale_ = std::min(1.0f, scale_ + kUpStep);
        fastFor_ = 0;
        average_ = 0;
    }
    return scale_;
}

}  // namespace engine
