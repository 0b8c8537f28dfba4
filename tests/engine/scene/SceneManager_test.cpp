/*
 * Checks when scene loads and unloads take effect and which objects live through them. Requests
 * made with load, loadAsync and unloadAsync are carried out in later frames, while loadNow
 * finishes before it returns, so the tests use loadNow for setup and step frames for the rest.
 * Probes write their hooks to the trace under a label, which shows the order in which old and new
 * scenes stop and start. Weak references taken beforehand tell whether an object was really
 * destroyed. A refused request has to leave the current scene in place and log one line.
 */
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/FieldKinds.h"
#include "tests/support/Probe.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using tests::FieldKinds;
using tests::Probe;

// Asks for a single load of `scene` in its first update, as a portal does.
class Portal : public engine::Component {
  public:
    std::string scene;
    // Makes the field known to the loader, so a scene file can name the destination.
    static void reflect(engine::TypeBuilder<Portal>& b) { b.field("scene", &Portal::scene); }
    void update() override {
        if (scene.empty()) return;
        service<engine::SceneManager>().load(scene);
        service<tests::Trace>().add("portal.load");
        // An empty name means there is nothing to ask for, so clearing it keeps later updates from
        // requesting the load again.
        scene.clear();
    }
};

class SceneManagerTest : public tests::EngineFixture {
  protected:
    void registerTypes(engine::TypeRegistry& types) override {
        types.add<Probe>("Probe");
        types.add<FieldKinds>("FieldKinds");
        types.add<Portal>("Portal");
    }
    // Keeps the world's order of scenes, since the tests compare it as well as the names.
    std::vector<std::string> sceneNames() {
        std::vector<std::string> out;
        for (auto* s : world().scenes()) out.push_back(s->name());
        return out;
    }
};

TEST_F(SceneManagerTest, SingleLoadTakesEffectNextFrameAndKeepsOnlyWhatIsKept) {
    writeScene("Town", R"({"objects": [
        {"name": "Save", "keep": true, "components": [{"type": "Probe", "label": "save"}]},
        {"name": "Portal", "components": [{"type": "Probe", "label": "town"}, {"type": "Portal", "scene": "Home"}],
         "children": [{"name": "Sign"}]}]})");
    writeScene("Nearby",
               R"({"objects": [{"name": "Tree", "components": [{"type": "Probe", "label": "tree"}]}]})");
    // The new scene may refer to what is kept across loads.
    writeScene("Home", R"({"objects": [
        {"name": "Bed", "components": [{"type": "Probe", "label": "home"}, {"type": "FieldKinds", "target": "Save"}]}]})");
    // loadNow also runs awake and enable, but start waits for the next frame. That is why the
    // first frame's trace below opens with the start lines.
    ASSERT_TRUE(engine().scenes().loadNow("Town"));
    ASSERT_TRUE(engine().scenes().loadNow("Nearby", engine::LoadMode::Additive));
    engine::SceneObject& runtimeKept = world().createObject("Wallet");
    // Covers the second way to keep an object: this one is made and marked in code, while "Save"
    // is marked by the file's keep flag.
    world().keepAcrossLoads(runtimeKept);
    // These references turn false once their target is destroyed, so they can still be tested
    // after the load, when a plain pointer would dangle.
    const engine::Ref<engine::SceneObject> portal = world().findObject("Portal");
    const engine::Ref<engine::SceneObject> sign = world().findObject("Portal/Sign");
    const engine::Ref<engine::SceneObject> tree = world().findObject("Tree");
    const engine::Ref<engine::Component> townProbe = portal->getComponent<Probe>();
    trace().take();

    frame();
    // The rest of the frame of the request still runs in the old scene.
    EXPECT_THAT(trace().take(),
                ElementsAre("save.start", "town.start", "tree.start", "save.update", "town.update",
                            "portal.load", "tree.update", "save.late", "town.late", "tree.late"));
    EXPECT_TRUE(portal);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Town");

    // The replaced objects are gone before the new ones wake, and the additively loaded scene goes
    // along with the active one. "Save" shows no second start: being kept does not begin its life
    // again.
    frame();
    EXPECT_THAT(trace().take(), ElementsAre("town.disable", "town.destroy", "tree.disable", "tree.destroy",
                                            "home.awake", "home.enable", "home.start", "save.update",
                                            "home.update", "save.late", "home.late"));
    EXPECT_FALSE(portal);
    EXPECT_FALSE(sign);
    EXPECT_FALSE(tree);
    EXPECT_FALSE(townProbe);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Home");
    EXPECT_THAT(sceneNames(), ElementsAre("Home"));
    ASSERT_NE(world().findObject("Save"), nullptr);
    EXPECT_TRUE(world().findObject("Save")->keptAcrossLoads());
    // Compares addresses, so a copy carried into the new scene would fail.
    EXPECT_EQ(world().findObject("Wallet"), &runtimeKept);
    // "Save" is not in Home's file; the name resolves to the object kept from Town.
    EXPECT_EQ(world().findObject("Bed")->getComponent<FieldKinds>()->target.get(),
              world().findObject("Save"));
}

TEST_F(SceneManagerTest, AdditiveLoadAndUnloadCompleteOverLaterFrames) {
    writeScene("Town",
               R"({"objects": [{"name": "Square", "components": [{"type": "Probe", "label": "town"}]}]})");
    writeScene("Airport",
               R"({"objects": [{"name": "Gate", "components": [{"type": "Probe", "label": "gate"}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Town"));
    frame();
    trace().take();

    engine().scenes().loadAsync("Airport");
    EXPECT_TRUE(engine().scenes().busy());
    int frames = 0;
    // The number of frames an asynchronous load takes is not fixed, so the loop counts them. The
    // limit of 10 turns a load that never finishes into a failure instead of a hang.
    while (!world().findScene("Airport") && frames < 10) {
        frame();
        ++frames;
    }
    ASSERT_NE(world().findScene("Airport"), nullptr);
    EXPECT_GE(frames, 1) << "an additive load is not immediate";
    EXPECT_FALSE(engine().scenes().busy());
    // An additive load adds its scene behind the first and does not make it the active one.
    EXPECT_EQ(engine().scenes().activeSceneName(), "Town");
    EXPECT_THAT(sceneNames(), ElementsAre("Town", "Airport"));
    const engine::Ref<engine::SceneObject> gate = world().findObject("Gate");
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->scene()->name(), "Airport");
    // One more frame makes sure that the gate has started and updated, whichever point of the last
    // frame it arrived at.
    frame();
    const auto& lines = trace().lines();
    EXPECT_EQ(trace().count("gate.start"), 1);
    EXPECT_LT(trace().indexOf("gate.awake"), trace().indexOf("gate.start"));
    EXPECT_LT(trace().indexOf("gate.start"), trace().indexOf("gate.update"));
    // The old scene must not miss a frame while the other loads: one update for each frame of the
    // loop and one for the frame after it. A load that took 2 frames gives 3.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "town.update"), frames + 1);
    trace().take();

    engine().scenes().unloadAsync("Airport");
    EXPECT_TRUE(gate) << "an unload is not immediate";
    frames = 0;
    // The reference itself is the signal here: it turns false when the unload destroys the gate.
    while (gate && frames < 10) {
        frame();
        ++frames;
    }
    EXPECT_FALSE(gate);
    EXPECT_GE(frames, 1);
    EXPECT_EQ(world().findScene("Airport"), nullptr);
    EXPECT_THAT(sceneNames(), ElementsAre("Town"));
    EXPECT_TRUE(trace().has("gate.destroy"));
    EXPECT_FALSE(trace().has("town.destroy"));
    EXPECT_FALSE(engine().scenes().busy());
}

TEST_F(SceneManagerTest, NameOutsideTheBuildIsLoggedAndLoadsNothing) {
    writeScene("Town", R"({"objects": [{"name": "Square"}]})");
    // The content is a valid scene, so only its file name keeps it out of the build.
    writeFile("scenes/Notes.txt", R"({"objects": [{"name": "Note"}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Town"));
    EXPECT_TRUE(engine().scenes().inBuild("Town"));
    EXPECT_FALSE(engine().scenes().inBuild("Notes"));
    // Empties the log, so the first case sees its own line alone; each later call does the same
    // for the case after it.
    newLogTexts();

    const struct {
        const char* what;
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the manager and
        // the name come in as arguments.
        void (*ask)(engine::SceneManager&, const char*);
    } cases[] = {
        {"single", "Nowhere", [](engine::SceneManager& m, const char* n) { m.load(n); }},
        {"additive", "Nowhere",
         [](engine::SceneManager& m, const char* n) { m.load(n, engine::LoadMode::Additive); }},
        {"asynchronous", "Nowhere", [](engine::SceneManager& m, const char* n) { m.loadAsync(n); }},
        {"at once", "Nowhere", [](engine::SceneManager& m, const char* n) { EXPECT_FALSE(m.loadNow(n)); }},
        {"a file that is not a scene", "Notes", [](engine::SceneManager& m, const char* n) { m.load(n); }},
        {"different case", "town", [](engine::SceneManager& m, const char* n) { m.load(n); }},
    };
    for (const auto& c : cases) {
        c.ask(engine().scenes(), c.name);
        // Gives a wrongly queued request time to act, so the checks below would notice it.
        run(0.1f);
        // The "town" case must fail even where the file system ignores case and would open Town's
        // file under that name.
        EXPECT_THAT(newLogTexts(), ElementsAre("scene '" + std::string(c.name) + "' is not in the build"))
            << c.what;
        EXPECT_THAT(sceneNames(), ElementsAre("Town")) << c.what;
        EXPECT_NE(world().findObject("Square"), nullptr) << c.what;
        EXPECT_FALSE(engine().scenes().busy()) << c.what;
    }
}

TEST_F(SceneManagerTest, SingleLoadDoesNotResolveNamesToObjectsItReplaces) {
    // "Square" lives in the scene that the load replaces: by the time Home runs it would be gone.
    writeScene("Town",
               R"({"objects": [{"name": "Square", "components": [{"type": "Probe", "label": "square"}]}]})");
    writeScene(
        "Home",
        R"({"objects": [{"name": "Bed", "components": [{"type": "FieldKinds", "target": "Square"}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Town"));
    frame();
    newLogTexts();
    // A single load, so "Square" exists when the file is read but may not be used as a target. The
    // load has to be refused rather than leave Bed with a reference that dies at once.
    engine().scenes().load("Home");
    frame();
    const auto log = newLogTexts();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], HasSubstr("'Bed'"));
    EXPECT_THAT(log[0], HasSubstr("'target'"));
    EXPECT_THAT(log[0], HasSubstr("'Square'"));
    EXPECT_EQ(engine().scenes().activeSceneName(), "Town");
    EXPECT_NE(world().findObject("Square"), nullptr);
    // The trace has not been emptied since the start of the test, so this covers its whole run.
    EXPECT_FALSE(trace().has("square.destroy"));

    // Loaded beside it, the same file may refer to the scene it joins.
    ASSERT_TRUE(engine().scenes().loadNow("Home", engine::LoadMode::Additive));
    EXPECT_EQ(world().findObject("Bed")->getComponent<FieldKinds>()->target.get(),
              world().findObject("Square"));
}

}  // namespace
