/*
 * Drives the engine frame by frame through the shared fixture and checks the order of work within
 * a frame, the clock, the fixed-step count, shutdown and the lookup of services. The components
 * defined here record what happened to them, as trace lines or in public fields, and the tests
 * compare those records once the frames have run. A test writes its scene to disk, loads it by
 * name and then calls frame. The scene's JSON names component types by string, so registerTypes
 * has to know each of them under that same string.
 */
#include "engine/runtime/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/Probe.h"

namespace {

using ::testing::ElementsAre;

// Marks every point of the frame it takes part in: hooks, a delayed call, two routines, a destroy.
class Stages : public engine::Component {
  public:
    static void reflect(engine::TypeBuilder<Stages>& b) { b.method("Mark", &Stages::mark); }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    // A delay of 0 still does not call mark from inside start: its line is expected after "update"
    // in the same frame. The routine likewise only gets as far as its wait here.
    void start() override {
        note("start");
        invoke("Mark", 0);
        startRoutine(atEndOfFrame());
    }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onGUI() override { note("gui"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void mark() { note("delayed call"); }

  private:
    // The destroy is asked for after the wait, so disable and destroy land behind "end of frame"
    // but still ahead of the End hook.
    engine::Routine atEndOfFrame() {
        co_await engine::WaitForEndOfFrame{};
        note("end of frame");
        world().destroy(object());
    }
    void note(const std::string& s) { service<tests::Trace>().add(s); }
};

// Reaches the run's services the one way components have.
class Reacher : public engine::Component {
  public:
    struct Missing {};
    void start() override {
        const auto& config = service<engine::EngineConfig>();
        service<engine::Log>().info("data " + config.dataDir.filename().string());
        service<engine::PrefsStore>().setInt("reached", 1);
        sceneName = service<engine::SceneManager>().activeSceneName();
        missingFound = findService<Missing>() != nullptr;
        try {
            // findService answers null for a type nobody registered, while service throws a
            // std::logic_error. Both are tried with the same type to pin down that difference.
            service<Missing>();
        } catch (const std::logic_error&) {
            missingThrew = true;
        }
    }
    std::string sceneName;
    // Both flags start at the wrong answer, so a start that never ran fails the test instead of
    // passing it.
    bool missingFound = true;
    bool missingThrew = false;
};

class EngineTest : public tests::EngineFixture {
  protected:
    void registerTypes(engine::TypeRegistry& types) override {
        types.add<Stages>("Stages");
        types.add<tests::Probe>("Probe");
        types.add<Reacher>("Reacher");
    }
    // Counts the fixed steps of each frame.
    std::vector<int> stepsPerFrame(float dt, int frames) {
        int steps = 0;
        engine().addHook(engine::FrameStage::FixedStep, [&] { ++steps; });
        std::vector<int> out;
        for (int i = 0; i < frames; ++i) {
            // Zeroed before each frame, so an entry in the result is that frame's own count and
            // not a running sum.
            steps = 0;
            frame(dt);
            out.push_back(steps);
        }
        return out;
    }
};

TEST_F(EngineTest, OneFrameRunsItsStepsInOrder) {
    writeScene("Stage", R"({"objects": [{"name": "S", "components": [{"type": "Stages"}]}]})");
    for (const auto stage : {engine::FrameStage::Begin, engine::FrameStage::FixedStep,
                             engine::FrameStage::Render, engine::FrameStage::End}) {
        // Indexed by the value of the stage, so the names have to stay in the order of the
        // FrameStage enumerators.
        static const char* names[] = {"begin", "fixed step", "render", "end"};
        engine().addHook(stage, [this, stage] { trace().add(names[static_cast<int>(stage)]); });
    }
    engine().scenes().load("Stage");
    // One fixed step is 0.02 seconds, so this frame holds exactly one and "fixed step" appears
    // once.
    frame(0.02f);
    // Start hooks of a scene that just arrived run before the frame's fixed steps can reach it.
    EXPECT_THAT(trace().lines(),
                ElementsAre("begin", "awake", "enable", "start", "fixed step", "update", "delayed call",
                            "late", "gui", "render", "end of frame", "disable", "destroy", "end"));
}

TEST_F(EngineTest, FrameTimeIsCappedAtAThirdOfASecond) {
    const engine::GameTime& t = engine().time();
    frame(1.0f);
    EXPECT_FLOAT_EQ(t.deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(t.time(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(t.unscaledTime(), 1.0f);
    frame(0.25f);
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.25f);
    engine().time().setTimeScale(0.5f);
    // The cap comes before the scale: 1.0 is cut to 1/3 and then halved to 1/6. Scaling first
    // would give 0.5, capped to 1/3.
    frame(1.0f);
    EXPECT_FLOAT_EQ(t.deltaTime(), 1.0f / 6.0f);
    EXPECT_EQ(t.frameCount(), 3);
}

TEST_F(EngineTest, FixedStepsOfTwoHundredthsAreCountedPerFrame) {
    const struct {
        const char* what;
        float dt;
        float timeScale;
        int frames;
        int total;
        int mostInAFrame;
    } cases[] = {
        {"frames of one step", 0.02f, 1, 100, 100, 1},
        {"60 frames a second", 1.0f / 60.0f, 1, 60, 50, 1},
        {"60 frames a second for ten seconds", 1.0f / 60.0f, 1, 600, 500, 1},
        {"30 frames a second", 1.0f / 30.0f, 1, 30, 50, 2},
        {"frames of two and a half steps", 0.05f, 1, 10, 25, 3},
        {"capped frames", 1.0f, 1, 3, 50, 17},
        {"half speed", 0.04f, 0.5f, 50, 50, 1},
        {"time stands still", 0.02f, 0, 50, 0, 0},
    };
    for (const auto& c : cases) {
        restart();
        engine().time().setTimeScale(c.timeScale);
        const auto steps = stepsPerFrame(c.dt, c.frames);
        int total = 0;
        int most = 0;
        for (int s : steps) {
            total += s;
            most = std::max(most, s);
        }
        EXPECT_EQ(total, c.total) << c.what;
        EXPECT_EQ(most, c.mostInAFrame) << c.what;
        // Only a frame exactly one step long must never go without a step. At 60 frames a second a
        // frame is worth 0.83 steps, so some rightly run none.
        if (c.dt == 0.02f && c.timeScale == 1) {
            EXPECT_EQ(*std::min_element(steps.begin(), steps.end()), 1) << c.what;
        }
    }
}

TEST_F(EngineTest, ShutdownRunsShutdownHooksThenEveryDestroyHookOnce) {
    writeScene("Town", R"({"objects": [
        {"name": "Kept", "keep": true, "components": [{"type": "Probe", "label": "kept"}]},
        {"name": "Local", "components": [{"type": "Probe", "label": "local"}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Town"));
    frame();
    engine().addShutdownHook([this] { trace().add("shutdown hook"); });
    // Drops the lines from loading and the first frame, leaving only what shutdown adds.
    trace().take();
    engine().shutdown();
    // Being kept across loads does not spare an object from shutdown.
    EXPECT_THAT(trace().take(), ElementsAre("shutdown hook", "kept.disable", "kept.destroy", "local.disable",
                                            "local.destroy"));
    // A second shutdown must run neither the hook nor any destroy again.
    engine().shutdown();
    EXPECT_TRUE(trace().lines().empty());
    EXPECT_TRUE(world().objects().empty());
}

TEST_F(EngineTest, ComponentsReachEngineServicesByTypeAndTheStoreOpensOnFirstUse) {
    writeScene("Reach", R"({"objects": [{"name": "R", "components": [{"type": "Reacher"}]}]})");
    // The folder exists before the first frame, so the missing file below shows that nothing has
    // opened the store yet, not that it had nowhere to go.
    std::filesystem::create_directories(engine().config().dataDir);
    frame();
    const auto store = engine().config().dataDir / "prefs.sqlite";
    EXPECT_FALSE(std::filesystem::exists(store));
    ASSERT_TRUE(engine().scenes().loadNow("Reach"));
    // Reacher's start runs in this frame, and its setInt is the first use of the store.
    frame();
    const auto* r = world().findObject("R")->getComponent<Reacher>();
    EXPECT_EQ(r->sceneName, "Reach");
    EXPECT_FALSE(r->missingFound);
    EXPECT_TRUE(r->missingThrew);
    EXPECT_EQ(engine().prefs().getInt("reached"), 1);
    EXPECT_TRUE(std::filesystem::exists(store));
    EXPECT_EQ(engine().log().lines().back().text, "data data");
}

}  // namespace
