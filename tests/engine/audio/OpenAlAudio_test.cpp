#include "engine/audio/openal/OpenAlAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"

namespace {

using engine::OpenAlAudio;

int peak(const std::vector<std::int16_t>& samples) {
    int p = 0;
    for (auto s : samples) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}
// The mixer dithers: silence is a sample or two away from zero.
constexpr int kSilence = 64;

// The loopback device mixes on request, so what would reach the speakers can be heard here.
class OpenAlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!audio.available()) GTEST_SKIP() << "OpenAL Soft's loopback device is not available";
    }
    engine::Log log;
    OpenAlAudio audio{(log.setEcho(false), log), OpenAlAudio::Device::Loopback};
    const int source = 0;
    const int other = 0;
    static constexpr int kTenth = OpenAlAudio::kLoopbackRate / 10;
    // The mixer eases gain changes and stops over a few milliseconds.
    void settle() { audio.render(OpenAlAudio::kLoopbackRate / 50); }
};

TEST_F(OpenAlAudioTest, APlayedClipSoundsAndStopsWhenStopped) {
    EXPECT_LT(peak(audio.render(kTenth)), kSilence);
    audio.play("coin", 1, false, &source);
    EXPECT_GT(peak(audio.render(kTenth)), 2000);
    audio.stop(&source);
    settle();
    EXPECT_LT(peak(audio.render(kTenth)), kSilence);
}

TEST_F(OpenAlAudioTest, TheListenerVolumeIsTheGainOfEverything) {
    audio.play("purchase", 1, true, &source);
    audio.setListenerVolume(0);
    settle();
    EXPECT_LT(peak(audio.render(kTenth)), kSilence);
    audio.setListenerVolume(1);
    settle();
    const int loud = peak(audio.render(kTenth));
    audio.setListenerVolume(0.25f);
    settle();
    const int quiet = peak(audio.render(kTenth));
    EXPECT_GT(quiet, kSilence);
    EXPECT_LT(quiet, loud / 2);
}

TEST_F(OpenAlAudioTest, PlayingAgainRestartsFromTheBeginning) {
    // The coin lasts 0.42 s: played again at 0.35 s it still sounds at 0.55 s.
    audio.play("coin", 1, false, &source);
    audio.render(OpenAlAudio::kLoopbackRate * 35 / 100);
    audio.play("coin", 1, false, &source);
    audio.render(kTenth);
    EXPECT_GT(peak(audio.render(kTenth)), 1000);
    audio.render(kTenth * 3);
    EXPECT_LT(peak(audio.render(kTenth)), kSilence) << "and ends";
}

TEST_F(OpenAlAudioTest, AnUnknownClipIsSilentAndLoggedOnce) {
    audio.play("trumpet", 1, false, &source);
    audio.play("trumpet", 1, false, &other);
    EXPECT_LT(peak(audio.render(kTenth)), kSilence);
    long lines = 0;
    for (const auto& l : log.lines()) lines += l.text.find("no sound named 'trumpet'") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(OpenAlAudioWithoutDevice, RunsSilentlyAndSaysSoOnce) {
    // The default device needs a sound card; where there is one this case has nothing to show.
    engine::Log log;
    log.setEcho(false);
    OpenAlAudio audio(log);
    if (audio.available()) GTEST_SKIP() << "this machine has a sound device";
    const int source = 0;
    audio.play("coin", 1, false, &source);
    audio.setListenerVolume(0.5f);
    audio.stop(&source);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("runs silently"), std::string::npos);
}

}  // namespace
