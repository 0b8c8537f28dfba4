/*
 * Runs play scripts given as text against a real GameHost and checks their status, printed output
 * and error messages. A probe component added to the menu scene turns key presses into platform
 * calls, so that a script's key and frames lines cause something its expect and print lines can
 * read back. One host and one pair of output streams serve all the runs of a test, so game state
 * and text carry over from one script to the next.
 */
#include "app/script/ScriptRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/GameHost.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TempDir.h"

namespace {

// What a pause menu and a frame-rate overlay ask of the platform, in one component: Escape
// freezes and silences the game and opens an address, F9 quits, and every GUI pass draws a label
// sized from the screen.
class PlatformProbe : public engine::Component {
  public:
    void update() override {
        const auto& input = service<engine::Input>();
        if (input.getKeyDown("escape")) {
            world().time().setTimeScale(0);
            service<engine::AudioSystem>().setListenerVolume(0);
            // The test expects this text back word for word from `print opened`, leading dashes
            // included.
            service<engine::Platform>().openUrl("--help https://x.example");
        }
        if (input.getKeyDown("f9")) {
            // Stored just before the quit, so a later run finds the value on disk only if quitting
            // writes the preferences out.
            service<engine::PrefsStore>().setInt("probe", 7);
            service<engine::Platform>().quit();
        }
    }
    void onGUI() override {
        const auto& render = service<engine::RenderSystem>();
        const int w = render.screenWidth(), h = render.screenHeight();
        const bool editor = service<engine::Platform>().isEditor();
        // Integer division drops the remainder: at the fixture's height of 1080 the label is 2160
        // / 100 = 21 high and its font 5400 / 100 = 54, the numbers in the expected output.
        service<engine::UiSystem>().label({0,
                                           0,
                                           static_cast<float>(w),
                                           static_cast<float>((h * 2) / 100),
                                           editor ? "editor" : "play",
                                           {(h * 5) / 100, "upper-left", {0, 0, 0.5f, 1}}});
    }
};

class ScriptRunnerTest : public ::testing::Test {
  protected:
    ScriptRunnerTest() {
        app::RunOptions o;
        o.assetsDir = std::filesystem::path(KS_SOURCE_DIR) / "assets";
        o.dataDir = data_.path();
        o.echoLog = false;
        o.height = 1080;
        o.width = 1920;
        host_ = std::make_unique<app::GameHost>(o);
        // The menu is started before the probe is made, so that the probe joins the loaded scene.
        // EXPECT is used because the ASSERT macros do not compile in a constructor.
        EXPECT_TRUE(host_->start("ToMenu"));
        engine::Engine& e = host_->engine();
        e.types().add<PlatformProbe>("PlatformProbe");
        e.world().createObject("Probe").addComponent<PlatformProbe>();
    }
    // A new runner for each call counts lines from 1 again, and "probe.play" is the name its
    // errors carry. The status is 0 when the script ran through and 2 on a script error.
    int run(const std::string& script) {
        app::ScriptRunner runner(*host_, out_, err_);
        return runner.runText(script, "probe.play");
    }
    // Declared before the host, so that the folder exists when the host is given its path and is
    // removed only after the host is destroyed.
    tests::TempDir data_;
    std::unique_ptr<app::GameHost> host_;
    std::ostringstream out_, err_;
};

// The frame run at time scale 0 still updates the probe and draws its label. Each `print labels`
// gives one label, not a growing list, because it shows the latest frame's.
TEST_F(ScriptRunnerTest, TheNewFormsReadWhatTheGameAskedOfThePlatform) {
    const int status =
        run("expect timescale = 1\n"
            "expect volume = 1\n"
            "expect opened = 0\n"
            "frames 1\n"
            "print labels\n"
            "key escape\n"
            "frames 1\n"
            "expect timescale = 0\n"
            "expect volume = 0\n"
            "print opened\n"
            "editor on\n"
            "frames 1\n"
            "print labels\n"
            "editor off\n");
    EXPECT_EQ(status, 0) << err_.str();
    EXPECT_EQ(out_.str(),
              "labels = 1\n"
              "  0 0 1920 21 size=54 color=0,0,0.5,1 \"play\" align=upper-left\n"
              "opened = 1\n"
              "  --help https://x.example\n"
              "labels = 1\n"
              "  0 0 1920 21 size=54 color=0,0,0.5,1 \"editor\" align=upper-left\n");
    EXPECT_FALSE(host_->engine().platform().isEditor());
}

TEST_F(ScriptRunnerTest, BadArgumentsOfTheNewFormsAreScriptErrors) {
    // Key names are matched by case: Escape is refused where escape works. The f13 case fails on
    // its second line, which the 2 after the script's name must show.
    const std::pair<const char*, const char*> cases[] = {
        {"key Escape\n", "probe.play:1: no key is named 'Escape'"},
        {"key\n", "probe.play:1: missing key name"},
        {"frames 1\nkey f13\n", "probe.play:2: no key is named 'f13'"},
        {"editor yes\n", "probe.play:1: editor takes on or off"},
        {"editor\n", "probe.play:1: missing on or off"},
        {"print volumes\n", "probe.play:1: unknown print form 'volumes'"},
    };
    for (const auto& [script, message] : cases) {
        // Cleared for each case; otherwise a message left by an earlier script could satisfy the
        // search below.
        err_.str("");
        EXPECT_EQ(run(script), 2) << script;
        EXPECT_NE(err_.str().find(message), std::string::npos) << err_.str();
    }
}

TEST_F(ScriptRunnerTest, TimesAndPosesThatAreNotFiniteAreScriptErrorsThatChangeNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"run inf\n", "probe.play:1: run needs a finite, non-negative number of seconds"},
        {"run -inf\n", "probe.play:1: run needs a finite, non-negative number of seconds"},
        {"run nan\n", "probe.play:1: run needs a finite, non-negative number of seconds"},
        {"run -1\n", "probe.play:1: run needs a finite, non-negative number of seconds"},
        // Finite, but more frames than a run may take (and than a frame count holds).
        {"run 1e30\n", "probe.play:1: run 1e30 is "},
        {"run 3e38\n", "at most 1000000000 can run"},
        {"place Probe nan 0 0\n", "probe.play:1: 'nan' is not a finite number"},
        {"place Probe 0 inf 0\n", "probe.play:1: 'inf' is not a finite number"},
        {"place Probe 0 0 -inf\n", "probe.play:1: '-inf' is not a finite number"},
        {"turn Probe nan\n", "probe.play:1: 'nan' is not a finite number"},
        {"turn Probe inf\n", "probe.play:1: 'inf' is not a finite number"},
    };
    engine::SceneObject& probe = *host_->engine().world().findObject("Probe");
    // A pose away from the origin makes a half-applied line show: if `place Probe 0 inf 0` set x
    // before refusing y, x would turn from 1 to 0.
    probe.transform().setPosition({1, 2, 3});
    const glm::quat rotation = probe.transform().rotation();
    // Compared after all the refused scripts, so not even one frame may run before a bad time is
    // turned down.
    const auto frame = host_->engine().frameCount();
    for (const auto& [script, message] : cases) {
        err_.str("");
        EXPECT_EQ(run(script), 2) << script;
        EXPECT_NE(err_.str().find(message), std::string::npos) << script << err_.str();
    }
    EXPECT_EQ(host_->engine().frameCount(), frame);
    EXPECT_EQ(probe.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(probe.transform().rotation(), rotation);
    // The largest finite values still run and place.
    EXPECT_EQ(run("run 0\nplace Probe 3e38 -3e38 0\nturn Probe 359.5\n"), 0) << err_.str();
}

TEST_F(ScriptRunnerTest, AQuitEndsTheRunFlushedAndOnlyRestartMayFollow) {
    EXPECT_EQ(run("key f9\nframes 5\nprint opened\n"), 2);
    EXPECT_FALSE(host_->running());
    EXPECT_NE(err_.str().find("probe.play:3: the game quit at line 2; only `restart` can follow"),
              std::string::npos)
        << err_.str();
    // The run ended as quitting does: what it stored is on disk for the next one.
    EXPECT_EQ(run("restart ToMenu\nexpect pref probe = 7\n"), 0) << err_.str();
}

}  // namespace
