/*
 * Runs the engine frame by frame and checks when, and in what order, routines and delayed calls do
 * their work. Clock supplies that work: methods reached by name through invoke, and coroutines
 * that wait for a time, the next frame or the end of the frame. Both write lines into a shared
 * trace. A test schedules first, advances with frame() or run(), then compares the trace; take()
 * also empties it, so the next check sees only newer lines.
 */
#include "engine/core/Scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Routines and delayed calls that write into the trace when they run.
class Clock : public engine::Component {
  public:
    static void reflect(engine::TypeBuilder<Clock>& b) {
        b.method("Ping", &Clock::ping).method("Pong", &Clock::pong).privateMethod("Secret", &Clock::secret);
    }
    void ping() { note("ping"); }
    void pong() { note("pong"); }
    void secretLater(float delay) { invoke("Secret", delay); }

    // The line is taken by value so that the coroutine keeps its own copy. A reference to the
    // caller's temporary string would dangle once the routine had suspended.
    engine::Routine waitThenNote(float seconds, std::string line) {
        co_await engine::WaitForSeconds{seconds};
        note(line);
    }
    engine::Routine noteAtEndOfFrame() {
        co_await engine::WaitForEndOfFrame{};
        note("end of frame");
    }
    engine::Routine failNextFrame() {
        // The wait comes first so that the exception is thrown when the scheduler resumes the
        // routine, not in the code that started it.
        co_await engine::WaitForNextFrame{};
        throw std::runtime_error("boom");
    }
    void note(const std::string& line) { service<tests::Trace>().add(line); }

  private:
    void secret() { note("secret"); }
};

// Updates and late updates that show where an end-of-frame routine resumes.
class Ticker : public Clock {
  public:
    void update() override {
        note("update");
        // Started on the first update only, so the second frame's trace has no "end of frame"
        // line.
        if (!started_) startRoutine(noteAtEndOfFrame());
        started_ = true;
    }
    void lateUpdate() override { note("late"); }

  private:
    bool started_ = false;
};

class SchedulerTest : public tests::EngineFixture {
  protected:
    void registerTypes(engine::TypeRegistry& types) override {
        types.add<Clock>("Clock");
        types.add<Ticker>("Ticker");
    }
    Clock& makeClock(const std::string& name = "Holder") {
        return world().createObject(name).addComponent<Clock>();
    }
};

TEST_F(SchedulerTest, TimeScaleZeroHoldsRoutinesDelayedCallsAndDelayedDestroys) {
    Clock& clock = makeClock();
    // The Ref turns false once its object is gone, so it can be tested after the destroy, when a
    // plain reference would dangle.
    const engine::Ref<engine::SceneObject> doomed = &world().createObject("Doomed");
    clock.startRoutine(clock.waitThenNote(0.5f, "routine"));
    clock.invoke("Ping", 0.5f);
    world().destroy(*doomed, 0.5f);

    run(10 * kFrame);
    engine().time().setTimeScale(0);
    run(100 * kFrame);
    EXPECT_THAT(trace().lines(), IsEmpty());
    EXPECT_TRUE(doomed);
    EXPECT_NEAR(engine().time().time(), 10 * kFrame, 1e-6f);

    // 0.5 s of game time is 30 frames of 1/60 s: nothing at 29, everything at 30.
    engine().time().setTimeScale(1);
    // Ten frames ran before the pause, so these 19 bring the total to 29, and the single frame()
    // below is the 30th. The 100 paused frames count for nothing.
    run(19 * kFrame);
    EXPECT_THAT(trace().lines(), IsEmpty());
    EXPECT_TRUE(doomed);
    frame();
    EXPECT_THAT(trace().take(), ElementsAre("routine", "ping"));
    EXPECT_FALSE(doomed);
    run(1.0f);
    EXPECT_THAT(trace().lines(), IsEmpty());
}

TEST_F(SchedulerTest, EndOfFrameRoutineResumesAfterLateUpdateInTheSameFrame) {
    world().createObject("Ticker").addComponent<Ticker>();
    // The hook marks the Render stage in the trace, which shows that the routine resumes after
    // rendering and not merely after lateUpdate.
    engine().addHook(engine::FrameStage::Render, [this] { trace().add("render"); });
    frame();
    EXPECT_THAT(trace().take(), ElementsAre("update", "late", "render", "end of frame"));
    frame();
    EXPECT_THAT(trace().take(), ElementsAre("update", "late", "render"));
}

TEST_F(SchedulerTest, RoutinesAndDelayedCallsEndWithTheirComponent) {
    writeScene("Home", R"({"objects": [{"name": "Holder", "components": [{"type": "Clock"}]}]})");
    writeScene("Away", R"({"objects": []})");
    // Each case ends the component by another route. The delayed destroy takes 0.05 s, which is
    // still before the work falls due at 0.1 s.
    const struct {
        const char* what;
        void (*end)(engine::Engine&, Clock&);
    } cases[] = {
        {"object destroyed", [](engine::Engine& e, Clock& c) { e.world().destroy(c.object()); }},
        {"component destroyed", [](engine::Engine& e, Clock& c) { e.world().destroy(c); }},
        {"object destroyed with a delay",
         [](engine::Engine& e, Clock& c) { e.world().destroy(c.object(), 0.05f); }},
        {"scene replaced", [](engine::Engine& e, Clock&) { e.scenes().load("Away"); }},
    };
    for (const auto& c : cases) {
        restart();
        ASSERT_TRUE(engine().scenes().loadNow("Home"));
        frame();
        // Looked up again for each case because the previous one removed its Holder. After end()
        // and run() the reference is no longer valid, so the checks below use only the trace and
        // the scheduler.
        Clock& clock = *world().findObject("Holder")->getComponent<Clock>();
        clock.startRoutine(clock.waitThenNote(0.1f, "routine"));
        clock.invoke("Ping", 0.1f);
        c.end(engine(), clock);
        run(1.0f);
        EXPECT_THAT(trace().lines(), IsEmpty()) << c.what;
        // An empty trace alone would not reveal entries that stay queued without running, so the
        // counts are checked as well.
        EXPECT_EQ(world().scheduler().routineCount(), 0u) << c.what;
        EXPECT_EQ(world().scheduler().invokeCount(), 0u) << c.what;
    }
}

TEST_F(SchedulerTest, APrivateMethodRunsOnlyAsItsOwnComponentsDelayedCall) {
    Clock& clock = makeClock();
    // Lookup through method() hides private methods, whereas ownMethod() still finds them.
    EXPECT_EQ(clock.type()->method("Secret"), nullptr) << "buttons and scripts look methods up here";
    EXPECT_NE(clock.type()->ownMethod("Secret"), nullptr);
    EXPECT_THROW(engine::TypeRegistry::call(clock, "Secret"), engine::MethodError);
    run(0.1f);
    EXPECT_THAT(trace().take(), IsEmpty());

    clock.secretLater(0.05f);
    run(0.1f);
    EXPECT_THAT(trace().take(), ElementsAre("secret"));
}

TEST_F(SchedulerTest, EachDelayedCallIsItsOwnAndRunsInOrderOfDue) {
    Clock& clock = makeClock();
    // Two calls to the same method are kept apart, not merged. Pong is scheduled last but is due
    // first, so the due time decides the order.
    clock.invoke("Ping", 0.1f);
    clock.invoke("Ping", 0.1f);
    clock.invoke("Pong", 0.05f);
    run(0.05f);
    EXPECT_THAT(trace().take(), ElementsAre("pong"));
    run(0.05f);
    EXPECT_THAT(trace().take(), ElementsAre("ping", "ping"));
    run(1.0f);
    EXPECT_THAT(trace().lines(), IsEmpty());
}

TEST_F(SchedulerTest, FailuresInDelayedCallsAndRoutinesAreLoggedAndTheRestRun) {
    Clock& clock = makeClock();
    // An unknown name does not throw here; it ends up in the log and the calls after it still run.
    clock.invoke("Missing", 0);
    clock.invoke("Ping", 0);
    clock.startRoutine(clock.failNextFrame());
    clock.startRoutine(clock.waitThenNote(0.05f, "routine"));
    run(0.1f);
    EXPECT_THAT(trace().lines(), ElementsAre("ping", "routine"));
    const auto log = logTexts();
    // Exactly one line for each of the two failures.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_THAT(log, ::testing::Contains(::testing::HasSubstr("'Missing'")));
    EXPECT_THAT(log, ::testing::Contains(::testing::HasSubstr("routine of Clock failed: boom")));
    EXPECT_EQ(world().scheduler().routineCount(), 0u);
}

}  // namespace
