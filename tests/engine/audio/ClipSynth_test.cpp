/*
 * Checks each built-in sound as raw samples, then checks that a source in a headless run plays for
 * the length the synthesizer reports. The loop takes its names from the synthesizer, so a sound
 * added there is tested too.
 */
#include "engine/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::ClipSynth;

TEST(ClipSynth, EverySoundIsAudibleOfItsLengthAndStartsAndEndsQuietly) {
    for (std::string_view name : ClipSynth::names()) {
        SCOPED_TRACE(std::string(name));
        const auto samples = ClipSynth::make(name);
        // Fatal on a mismatch, which for a sound of nonzero length keeps front() and back() below
        // from reading an empty buffer.
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(ClipSynth::length(name) * ClipSynth::kSampleRate));
        int peak = 0;
        for (auto s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << "audible";
        EXPECT_LT(peak, 32000) << "headroom for two sounds at once";
        // No click: the first and last samples are near silence.
        EXPECT_LT(std::abs(samples.front()), 200);
        EXPECT_LT(std::abs(samples.back()), 200);
        EXPECT_EQ(samples, ClipSynth::make(name)) << "the same every time";
    }
    // An unknown name yields no samples and zero length, not an exception.
    EXPECT_TRUE(ClipSynth::make("trumpet").empty());
    EXPECT_EQ(ClipSynth::length("trumpet"), 0);
}

class ClipLengths : public tests::EngineFixture {};

// Headless runs time the sounds as the window plays them.
TEST_F(ClipLengths, ASourcePlaysForItsClipsLength) {
    writeScene(
        "S", R"({"objects": [{"name": "Wallet", "components": [{"type": "AudioSource", "clip": "coin"}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("S"));
    auto* source = world().findObject("Wallet")->getComponent<engine::AudioSource>();
    frame();
    source->Play();
    // Looks 0.05 s either side of the end: a clip of 0.42 s must still play at 0.37 s and be over
    // by 0.47 s.
    run(ClipSynth::length("coin") - 0.05f);
    EXPECT_TRUE(source->isPlaying());
    run(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
