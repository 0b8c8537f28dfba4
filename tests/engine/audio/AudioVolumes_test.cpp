// The player's volumes in the audio service: the master volume scales the listener's as the
// output hears it, the music volume reaches music that already plays and no other sound; and the
// moving-object loop plays while its object moves and stops once it stands.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MotionLoop.h"
#include "tests/support/EngineFixture.h"

namespace {

struct FakeBackend : engine::AudioBackend {
    std::map<const void*, float> volumes;  // of what plays
    float listener = -1;
    void play(const std::string&, float volume, bool, const void* source) override {
        volumes[source] = volume;
    }
    void stop(const void* source) override { volumes.erase(source); }
    void setListenerVolume(float volume) override { listener = volume; }
    void setVolume(const void* source, float volume) override {
        if (volumes.count(source)) volumes[source] = volume;
    }
};

TEST(AudioVolumes, MasterScalesTheListenerAndMusicScalesOnlyMusicAlsoWhilePlaying) {
    engine::AudioSystem audio;
    FakeBackend backend;
    audio.setBackend(&backend);
    const int song = 0, coin = 0;
    audio.setMusicVolume(0.5f);
    audio.play("Music", "music", 0.8f, true, &song, 0, true);
    audio.play("Wallet", "coin", 1.0f, false, &coin, 0);
    EXPECT_FLOAT_EQ(backend.volumes[&song], 0.4f);
    EXPECT_FLOAT_EQ(backend.volumes[&coin], 1.0f);
    audio.setMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(backend.volumes[&song], 0.2f);
    EXPECT_FLOAT_EQ(backend.volumes[&coin], 1.0f);

    audio.setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(backend.listener, 0.5f);
    audio.setListenerVolume(0);  // paused
    EXPECT_FLOAT_EQ(backend.listener, 0);
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 0) << "the game's own volume is kept apart";
    audio.setListenerVolume(1);
    EXPECT_FLOAT_EQ(backend.listener, 0.5f);
    audio.setMasterVolume(7);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 1);

    // A stopped song no longer follows the music volume; a source replayed as a plain sound neither.
    audio.stop(&song);
    audio.setMusicVolume(1);
    EXPECT_EQ(backend.volumes.count(&song), 0u);
    audio.setBackend(nullptr);
}

TEST(AudioRecord, KeepsTheLatestPlaysAndCountsThemAll) {
    // Each level that starts plays its sounds again: a long game must not keep a growing record.
    engine::AudioSystem audio;
    const int source = 0;
    const std::size_t plays = engine::AudioSystem::kRecentPlays + 44;
    for (std::size_t i = 0; i < plays; ++i)
        audio.play("Wallet", "coin" + std::to_string(i), 1, false, &source, 0);
    EXPECT_EQ(audio.playsSoFar(), plays);
    ASSERT_EQ(audio.plays().size(), engine::AudioSystem::kRecentPlays);
    EXPECT_EQ(audio.plays().front().clip, "coin44");
    EXPECT_EQ(audio.plays().back().clip, "coin" + std::to_string(plays - 1));
}

class MotionLoopTest : public tests::EngineFixture {};

TEST_F(MotionLoopTest, PlaysItsLoopWhileTheObjectMovesAndStopsOnceItStands) {
    writeScene("Road", R"({"objects": [
        {"name": "Car", "components": [{"type": "MotionLoop", "clip": "engine", "minSpeed": 1,
                                        "holdSeconds": 0.25}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Road"));
    engine::SceneObject& car = *world().findObject("Car");
    auto* loop = car.getComponent<engine::MotionLoop>();
    frame();
    EXPECT_FALSE(loop->playing());
    for (int i = 0; i < 10; ++i) {
        car.transform().setPosition(car.transform().position() + glm::vec3(0, 0, 0.1f));  // 6 units/s
        frame();
    }
    EXPECT_TRUE(loop->playing());
    EXPECT_EQ(engine().audio().plays().back().clip, "engine");
    const auto starts = engine().audio().playsSoFar();
    run(0.1f);
    EXPECT_TRUE(loop->playing()) << "a short stop keeps it going";
    run(0.3f);
    EXPECT_FALSE(loop->playing());
    EXPECT_EQ(engine().audio().playsSoFar(), starts) << "started once";
    car.transform().setPosition({0, 0, 50});
    frame();
    EXPECT_TRUE(loop->playing());
    car.setActive(false);
    EXPECT_FALSE(loop->playing());
}

}  // namespace
