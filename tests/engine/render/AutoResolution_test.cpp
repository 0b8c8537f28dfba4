#include "engine/render/AutoResolution.h"

#include <gtest/gtest.h>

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

TEST(AutoResolutionTest, WithoutTheAutomaticSettingGivesTheChosenScale) {
    AutoResolution a;
    RenderSettings s;
    s.resolutionScale = 0.75f;
    EXPECT_EQ(run(a, s, 0.05f, 3), 0.75f);
}

TEST(AutoResolutionTest, SlowFramesLowerTheScaleButNeverBelowHalf) {
    AutoResolution a;
    const RenderSettings s = automatic();
    EXPECT_EQ(a.update(1.0f / 60, s), 1.0f) << "one slow frame is not yet a trend";
    EXPECT_LT(run(a, s, 1.0f / 60, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(run(a, s, 1.0f / 30, 10), AutoResolution::kLowest);
}

TEST(AutoResolutionTest, FastFramesRaiseTheScaleUpToFull) {
    AutoResolution a;
    const RenderSettings s = automatic(0.5f);
    EXPECT_GT(run(a, s, 1.0f / 400, 1.5f), 0.5f);
    EXPECT_FLOAT_EQ(run(a, s, 1.0f / 400, 20), 1.0f);
}

TEST(AutoResolutionTest, FramesInsideTheBandKeepTheScale) {
    AutoResolution a;
    const RenderSettings s = automatic(0.8f);
    // Just inside the target on either side: neither slow enough to drop nor fast enough to rise.
    EXPECT_FLOAT_EQ(run(a, s, 1.0f / 125, 10), 0.8f);
    EXPECT_FLOAT_EQ(run(a, s, 1.0f / 118, 10), 0.8f);
}

}  // namespace
