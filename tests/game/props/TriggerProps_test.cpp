// The trigger props: AnimatorON frozen until the first entry of anything and running for good
// after it, and AudioON starting its sound from the beginning at every entry.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "game/props/AnimatorON.h"
#include "game/props/AudioON.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

// A windmill and a bell, each on a trigger volume; the player and a traffic car that can drive in.
const char* const kScene = R"({ "objects": [
  { "name": "Walker", "tag": "Player", "position": [0, 0, -50],
    "components": [ { "type": "Rigidbody", "isKinematic": true },
                    { "type": "Collider", "shape": "sphere", "radius": 0.5 } ] },
  { "name": "TrafficCar", "position": [0, 0, -80],
    "components": [ { "type": "Rigidbody", "isKinematic": true },
                    { "type": "Collider", "shape": "box", "size": [2, 1.5, 4] } ] },
  { "name": "Windmill", "position": [0, 0, 0],
    "components": [ { "type": "Collider", "shape": "box", "isTrigger": true, "size": [6, 4, 6] },
                    { "type": "Animator" }, { "type": "AnimatorON" } ] },
  { "name": "Bell", "position": [20, 0, 0],
    "components": [ { "type": "Collider", "shape": "box", "isTrigger": true, "size": [4, 4, 4] },
                    { "type": "AudioSource", "clip": "purchase" }, { "type": "AudioON" } ] },
  { "name": "Plain", "position": [40, 0, 0],
    "components": [ { "type": "Collider", "shape": "box", "isTrigger": true, "size": [4, 4, 4] },
                    { "type": "AnimatorON" }, { "type": "AudioON" } ] }
] })";

class TriggerPropsTest : public SmallSceneFixture {
  protected:
    void SetUp() override {
        writeScene("Props", kScene);
        start("Props");
        frame();
    }
    bool animating() { return object("Windmill").getComponent<engine::Animator>()->enabled(); }
    engine::AudioSource& bell() { return *object("Bell").getComponent<engine::AudioSource>(); }
    void enter(const char* mover, glm::vec3 at) {
        place(mover, at);
        frame();
    }
};

TEST_F(TriggerPropsTest, AnimatorOnStartsAtTheFirstEntryOfAnythingForGood) {
    struct Case {
        const char* first;
        const char* second;
    };
    const Case cases[] = {{"Walker", "TrafficCar"}, {"TrafficCar", "Walker"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        restart("Props");
        frame();
        EXPECT_FALSE(animating()) << "frozen until something enters";
        enter(c.first, {0, 0, 0});
        EXPECT_TRUE(animating());
        enter(c.first, {0, 0, -50});
        EXPECT_TRUE(animating()) << "leaving stops nothing";
        enter(c.second, {0, 0, 0});
        enter(c.second, {0, 0, -80});
        EXPECT_TRUE(animating());
    }
}

TEST_F(TriggerPropsTest, AudioOnRestartsTheSoundAtEachEntry) {
    EXPECT_EQ(bell().playCount, 0);
    enter("Walker", {20, 0, 0});
    EXPECT_EQ(bell().playCount, 1);
    EXPECT_TRUE(bell().isPlaying());
    enter("Walker", {20, 0, -50});
    // The second entry comes while the first playback still sounds, and starts it anew.
    enter("TrafficCar", {20, 0, 0});
    EXPECT_EQ(bell().playCount, 2);
    EXPECT_TRUE(bell().isPlaying());
}

TEST_F(TriggerPropsTest, WithoutAnimatorOrSoundAnEntryDoesNothing) {
    enter("Walker", {40, 0, 0});
    enter("Walker", {40, 0, -50});
    EXPECT_TRUE(object("Plain").activeSelf());
}

}  // namespace
}  // namespace game::testing
