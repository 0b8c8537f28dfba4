#include "engine/render/AutoResolution.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::AutoResolution;
using engine::RenderSettings;

RenderSettings automatic(float scale = 1) {
    RenderSettings s;
    s.resolutionScale = scale;
    s.autoResolution = true;
    return s;
}

// Feeds `seconds` of frames that each take `frame` seconds; returns the last scale.
float run(AutoResolution& a, const RenderSettings& s, float frame, float seconds) {
    float scale = a.scale();
    for (float t = 0; t < seconds; t += frame) scale = a.update(frame, s);
    return scale;
}

// Frames whose time is `full` at full scale and falls with the pixels drawn.
float byPixels(AutoResolution& a, const RenderSettings& s, float full, float seconds) {
    float scale = a.scale();
    for (float t = 0; t < seconds;) {
        const float frame = full * scale * scale;
        scale = a.update(frame, s);
        t += frame;
    }
    return scale;
}

// Turns the setting on and lets the first frames pass, which are not counted.
AutoResolution settled(const RenderSettings& s, float frame) {
    AutoResolution a;
    EXPECT_FLOAT_EQ(run(a, s, 0.25f, AutoResolution::kSettleFor - 0.25f), s.resolutionScale)
        << "the first frames once turned on change nothing, however slow";
    run(a, s, frame, 0.25f);
    return a;
}

TEST(AutoResolutionTest, WithoutTheAutomaticSettingGivesTheChosenScale) {
    AutoResolution a;
    RenderSettings s;
    s.resolutionScale = 0.75f;
    EXPECT_EQ(run(a, s, 0.05f, 3), 0.75f);
}

TEST(AutoResolutionTest, SlowFramesLowerTheScaleButNeverBelowHalf) {
    const RenderSettings s = automatic();
    AutoResolution a = settled(s, 1.0f / 200);
    EXPECT_EQ(a.update(1.0f / 60, s), 1.0f) << "one slow frame is not yet a trend";
    EXPECT_LT(byPixels(a, s, 1.0f / 60, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(byPixels(a, s, 1.0f / 15, 20), AutoResolution::kLowest);
}

TEST(AutoResolutionTest, AStepDownThatDoesNotSpeedFramesUpIsUndoneAndNotTriedForAWhile) {
    const RenderSettings s = automatic();
    AutoResolution a = settled(s, 1.0f / 60);
    // Frames as slow at any scale: the cost is not in the pixels.
    EXPECT_LT(run(a, s, 1.0f / 60, 0.4f), 1.0f) << "the first step down is tried";
    EXPECT_FLOAT_EQ(run(a, s, 1.0f / 60, 1), 1.0f) << "and undone";
    float least = 1;
    for (float t = 0; t < AutoResolution::kRetryAfter - 2; t += 0.1f)
        least = std::min(least, run(a, s, 1.0f / 60, 0.1f));
    EXPECT_FLOAT_EQ(least, 1.0f) << "not tried again at once";
    for (float t = 0; t < 3; t += 0.1f) least = std::min(least, run(a, s, 1.0f / 60, 0.1f));
    EXPECT_LT(least, 1.0f) << "tried again after a while";
    EXPECT_FLOAT_EQ(run(a, s, 1.0f / 60, 1), 1.0f);
}

TEST(AutoResolutionTest, FastFramesRaiseTheScaleUpToFull) {
    const RenderSettings s = automatic(0.5f);
    AutoResolution a = settled(s, 1.0f / 400);
    EXPECT_GT(run(a, s, 1.0f / 400, 1.5f), 0.5f);
    EXPECT_FLOAT_EQ(run(a, s, 1.0f / 400, 20), 1.0f);
}

TEST(AutoResolutionTest, FramesInsideTheBandKeepTheScale) {
    const RenderSettings s = automatic(0.8f);
    AutoResolution a = settled(s, 1.0f / 120);
    // Just inside the target on either side: neither slow enough to drop nor fast enough to rise.
    EXPECT_FLOAT_EQ(run(a, s, 1.0f / 125, 10), 0.8f);
    EXPECT_FLOAT_EQ(run(a, s, 1.0f / 118, 10), 0.8f);
}

}  // namespace
