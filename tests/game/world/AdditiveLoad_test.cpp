// Streaming zones driven by real trigger contacts: the airport stays once in, other areas go one
// frame after the exit, the zone keeps no count of who is inside, and only "Target" streams.

#include "game/world/AdditiveLoad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

using Names = std::vector<std::string>;

// The two zones' origins are 100 units apart along x, so a runner standing in one is nowhere near
// the other. The points sit one unit above the origins.
constexpr glm::vec3 kAirportZone{0, 1, 0};
constexpr glm::vec3 kMarketZone{100, 1, 0};

// The runners and the walker are kinematic, so they stay where a test puts them, and they start
// parked at z = -100, -200 and -300, far from both zones and from each other. Both zones name
// Runner1 in their Target field; Runner2 shares only its tag, and the Walker has a different tag.
const char* const kField = R"({ "objects": [
    { "template": "Zone", "name": "Zone_Airport", "position": [0, 0, 0],
      "components": [ { "type": "AdditiveLoad", "Target": "Runner1", "OpenScene": "Airport" } ] },
    { "template": "Zone", "name": "Zone_Market", "position": [100, 0, 0],
      "components": [ { "type": "AdditiveLoad", "Target": "Runner1", "OpenScene": "Market" } ] },
    { "name": "Runner1", "tag": "Target", "position": [0, 0, -100],
      "components": [ { "type": "Rigidbody", "isKinematic": true },
                      { "type": "Collider", "shape": "sphere", "isTrigger": true, "radius": 0.4 } ] },
    { "name": "Runner2", "tag": "Target", "position": [0, 0, -200],
      "components": [ { "type": "Rigidbody", "isKinematic": true },
                      { "type": "Collider", "shape": "sphere", "isTrigger": true, "radius": 0.4 } ] },
    { "name": "Walker", "tag": "Player", "position": [0, 0, -300],
      "components": [ { "type": "Rigidbody", "isKinematic": true },
                      { "type": "Collider", "shape": "capsule", "radius": 0.35, "height": 1.8 } ] }
  ] })";

class AdditiveLoadTest : public SmallSceneFixture {
  protected:
    // The scenes are written before the start so that the zones can find Airport and Market by
    // name. The one frame passes with every runner outside, so a later placement counts as a fresh
    // entry.
    void SetUp() override {
        writeScene("Field", kField);
        writeScene("Airport", R"({ "objects": [ { "name": "Terminal" } ] })");
        writeScene("Market", R"({ "objects": [ { "name": "Stall" } ] })");
        start("Field");
        frame();
    }
    // The name must belong to an object that carries an AdditiveLoad, since the component is
    // dereferenced directly.
    AdditiveLoad& zone(const std::string& name) { return *object(name).getComponent<AdditiveLoad>(); }
    // Enough frames for a load or unload that has begun to complete.
    void settle() { frames(3); }
    // Counts duplicates, which a plain lookup by name would not reveal: an area loaded twice would
    // give 2. Objects already queued for destruction are left out.
    int countNamed(const std::string& name) {
        int n = 0;
        for (const auto& o : engine().world().objects())
            n += o->name() == name && !o->destroyQueued() ? 1 : 0;
        return n;
    }
    // Looks for part of the log message that a surplus unload would leave behind, so it must keep
    // matching the wording of that message.
    bool warnedOfAnUnloadedScene() { return engine().log().contains("which is not loaded"); }
};

TEST_F(AdditiveLoadTest, TheAirportStaysAfterTheExitAndEnteringAgainLoadsNothing) {
    place("Runner1", kAirportZone);
    frame();
    // The flag is up after a single frame, while the scene list is compared only after settling,
    // because the load itself takes longer.
    EXPECT_TRUE(zone("Zone_Airport").isLoaded());
    settle();
    ASSERT_EQ(sceneNames(), (Names{"Field", "Airport"}));

    place("Runner1", {0, 0, -100});
    settle();
    EXPECT_EQ(sceneNames(), (Names{"Field", "Airport"}));
    EXPECT_TRUE(zone("Zone_Airport").isLoaded());
    EXPECT_TRUE(zone("Zone_Airport").pendingUnloads().empty());

    place("Runner1", kAirportZone);
    frame();
    // Checked before settling: a second load that had already finished would no longer show as
    // busy. The count of Terminal below covers that case.
    EXPECT_FALSE(engine().scenes().busy()) << "entering again began a second load";
    settle();
    EXPECT_EQ(sceneNames(), (Names{"Field", "Airport"}));
    EXPECT_EQ(countNamed("Terminal"), 1);
}

TEST_F(AdditiveLoadTest, LeavingAnotherZoneQueuesOneUnloadThatTheNextUpdateBegins) {
    place("Runner1", kMarketZone);
    settle();
    ASSERT_EQ(sceneNames(), (Names{"Field", "Market"}));
    // Nothing may be in progress here, or the busy flags recorded below could not be put down to
    // the unload.
    ASSERT_FALSE(engine().scenes().busy());

    // Right after each physics step: the zone's queue, and whether an unload has begun.
    std::vector<Names> queued;
    std::vector<bool> busy;
    // The hook samples between the physics step, where the exit is noticed, and the update that
    // empties the queue; after the whole frame that state would be gone. It captures the vectors
    // by reference and goes on adding to them in later frames.
    engine().addHook(engine::FrameStage::FixedStep, [&] {
        queued.push_back(zone("Zone_Market").pendingUnloads());
        busy.push_back(engine().scenes().busy());
    });
    place("Runner1", {0, 0, -100});
    frame();
    // One frame must hold exactly one physics step, so that entry 0 is the step in which the
    // runner left.
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], Names{"Market"});
    EXPECT_FALSE(busy[0]) << "the exit itself began the unload";
    EXPECT_FALSE(zone("Zone_Market").isLoaded());
    EXPECT_TRUE(zone("Zone_Market").pendingUnloads().empty()) << "the update left the queue";
    EXPECT_TRUE(engine().scenes().busy()) << "the update began no unload";
    EXPECT_EQ(sceneNames(), (Names{"Field", "Market"})) << "an unload completes over a later frame";

    frame();
    EXPECT_EQ(sceneNames(), Names{"Field"});
    EXPECT_EQ(find("Stall"), nullptr);
    settle();
    EXPECT_FALSE(warnedOfAnUnloadedScene()) << "more than one unload was queued";

    // Idle again: the next entry streams the area in afresh.
    place("Runner1", kMarketZone);
    settle();
    EXPECT_EQ(sceneNames(), (Names{"Field", "Market"}));
}

TEST_F(AdditiveLoadTest, TwoTargetsInsideLoadOnceAndTheFirstToLeaveUnloads) {
    place("Runner1", kMarketZone);
    // The offset puts the runners about 7.1 units apart, so their spheres of radius 0.4 do not
    // touch each other.
    place("Runner2", kMarketZone + glm::vec3(5, 0, 5));
    settle();
    EXPECT_EQ(sceneNames(), (Names{"Field", "Market"})) << "two entries loaded the area twice";
    EXPECT_EQ(countNamed("Stall"), 1);

    place("Runner1", {0, 0, -100});
    settle();
    EXPECT_EQ(sceneNames(), Names{"Field"}) << "the zone waited for the other target";
    EXPECT_FALSE(zone("Zone_Market").isLoaded());
    // Runner2 belongs to Field, so unloading Market around it must not take it away.
    EXPECT_NE(find("Runner2"), nullptr);
}

TEST_F(AdditiveLoadTest, OnlyTheTargetTagStreams) {
    place("Walker", kMarketZone);
    settle();
    EXPECT_EQ(sceneNames(), Names{"Field"});
    EXPECT_FALSE(zone("Zone_Market").isLoaded());
    // The exit is tried as well: if it ignored the tag, it would ask to unload a Market that was
    // never loaded, and the queue or the log would show it.
    place("Walker", {0, 0, -300});
    settle();
    EXPECT_TRUE(zone("Zone_Market").pendingUnloads().empty());
    EXPECT_FALSE(warnedOfAnUnloadedScene());
}

}  // namespace
}  // namespace game::testing
