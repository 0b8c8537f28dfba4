#include "app/script/ScriptRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/script/ScriptRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/ScriptedSession.h"

namespace {

// The lines of a recording after its header comment.
std::string body(const std::string& recording) {
    std::istringstream in(recording);
    std::string out;
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (header && line.rfind("#", 0) == 0) continue;
        header = false;
        out += line + "\n";
    }
    return out;
}

using Session = tests::ScriptedSession;

std::string readFile(const std::filesystem::path& file) {
    return Session::read(file);
}

TEST(ScriptRecorderTest, AScriptBecomesWhatItDidFrameByFrame) {
    struct Case {
        const char* script;
        const char* recorded;  // after the header, the start and the end are taken off
    };
    const Case cases[] = {
        // Frames and seconds of frames run together; a line that changes the game splits them.
        {"frames 5\nrun 0.1\nplace Player 1 2 3\nframes 2\n", "frames 11\nplace Player 1 2 3\nframes 2\n"},
        // Input becomes what the next frame read; an axis holds until it changes, a key is one frame.
        {"axis Vertical 0.5\nframes 3\naxis Vertical 0.5\nkey e\nframes 2\naxis Vertical 0\nframes 1\n",
         "axis Vertical 0.5\nframes 3\nkey e\nframes 2\naxis Vertical 0\nframes 1\n"},
        // Names with a blank come back quoted; a value that spans words stays as written.
        {"axis \"Mouse X\" -0.25\nkey \"left shift\"\nset Wallet MoneySave pox 4999\nframes 1\n",
         "key \"left shift\"\naxis \"Mouse X\" -0.25\nset Wallet MoneySave pox 4999\nframes 1\n"},
        // A frame of another length starts with a `dt` line; a screenshot changes nothing.
        {"dt 0.05\nframes 2\nscreenshot /dev/null\ndt 0.02\nframes 1\nprint scene\n",
         "dt 0.05\nframes 2\ndt 0.02\nframes 1\nprint scene\n"},
        // The frames a `scene` line runs are its own; a click is the button pressed.
        {"scene City\nclick PauseButton\nframes 1\n", "scene City\nclick PauseButton\nframes 1\n"},
        // Fingers go in as they touched.
        {"touch down 2 100.5 200\nframes 1\ntouch up 2 100.5 200\nframes 1\n",
         "touch down 2 100.5 200\nframes 1\ntouch up 2 100.5 200\nframes 1\n"},
    };
    for (const Case& c : cases) {
        Session s("City");
        const auto file = s.folder() / "run.play";
        s.host().recorder().start(file, "a test");
        s.run(c.script);
        s.host().recorder().stop();
        const std::string recorded = body(readFile(file));
        const std::string start = "dt 0.016666668\nrestart City\n";
        const std::string end = "# end of the recording\n";
        ASSERT_EQ(recorded.substr(0, start.size()), start) << recorded;
        ASSERT_GE(recorded.size(), start.size() + end.size()) << recorded;
        EXPECT_EQ(recorded.substr(start.size(), recorded.size() - start.size() - end.size()), c.recorded)
            << c.script;
    }
}

// What the window does in play, without the window: frames of the length the clock gave, the keys'
// and the mouse's motion added for each, a button pressed by a click.
void playByHand(engine::Engine& e, app::GameHost& host) {
    const float lengths[] = {0.016f, 0.021f, 0.0125f, 0.033f, 0.017f, 0.017f, 0.009f};
    engine::Button* buy = e.world().findObject("buyMotoButton")->getComponent<engine::Button>();
    for (int i = 0; i < 150; ++i) {
        engine::Input& in = e.input();
        if (i < 100) in.addFrameAxis("Vertical", 1);                 // W held
        if (i % 3 == 0) in.addFrameAxis("Mouse X", 0.1f * (i % 7));  // the mouse turns the view
        if (i >= 60 && i < 90) in.addFrameAxis("Horizontal", -1);    // and A for a while
        if (i == 2) e.ui().queueClick(*buy);
        if (i == 120) in.pressKey("space");
        host.frame(lengths[i % 7]);
    }
}

const char* const kState =
    "print scene\nprint position Player\nprint heading Player\nprint position MainCamera\n"
    "print field Wallet MoneySave pox\nprint field Wallet MoneySave ind1\n";

TEST(ScriptRecorderTest, ARunPlayedByHandAtVaryingFrameTimesReplaysToTheSameState) {
    Session played("City");
    const auto file = played.folder() / "by-hand.play";
    played.run("pref Int 8000\nrestart City\n");
    played.host().recorder().start(file, "a test");
    played.run("place Player @buyMoto\nframes 2\n");
    playByHand(played.engine(), played.host());
    const std::string state = played.run(kState);
    played.host().recorder().stop();

    const std::string recording = readFile(file);
    // Every frame of another length than the one before starts with one.
    int lengthLines = 0;
    std::istringstream in(recording);
    for (std::string line; std::getline(in, line);) lengthLines += line.rfind("dt ", 0) == 0;
    EXPECT_GE(lengthLines, 100) << recording;
    EXPECT_NE(recording.find("click buyMotoButton"), std::string::npos);
    EXPECT_NE(recording.find("key space"), std::string::npos);

    Session replayed;
    replayed.run(recording);
    EXPECT_EQ(replayed.run(kState), state);
    EXPECT_NE(state.find("ind1 = 1"), std::string::npos) << state;
}

TEST(ScriptRecorderTest, ARecordingBegunMidRunStartsWhereThePlayerStood) {
    Session played("City");
    played.run("pref Int 1234\nplace Player 401 20 260\nturn Player 90\nframes 30\n");
    const char* const where = "print position Player\nprint heading Player\n";
    const std::string state = played.run(where);
    const auto file = played.folder() / "mid-run.play";
    played.host().recorder().start(file, "a test");
    played.host().recorder().stop();

    const std::string recording = readFile(file);
    // The preferences come before the fresh start that reads them.
    ASSERT_NE(recording.find("restart City\nplace Player "), std::string::npos) << recording;
    EXPECT_LT(recording.find("pref Int 1234\n"), recording.find("restart City\nplace Player ")) << recording;
    Session replayed;
    replayed.run(recording);
    EXPECT_EQ(replayed.run(where), state);
    EXPECT_EQ(replayed.run("frames 1\nprint field Wallet MoneySave pox\n"),
              "field Wallet.MoneySave.pox = 1234\n");
}

TEST(ScriptRecorderTest, RecordingTogglesIntoTheDataFolder) {
    Session s("City");
    app::RunRecorder& recorder = s.host().recorder();
    const std::string started = recorder.toggle();
    EXPECT_TRUE(recorder.recording());
    EXPECT_EQ(started.rfind("Recording into recordings/recording-", 0), 0) << started;
    s.run("frames 3\n");
    const std::string saved = recorder.toggle();
    EXPECT_FALSE(recorder.recording());
    const std::filesystem::path file = saved.substr(saved.find(": ") + 2);
    EXPECT_EQ(file.parent_path(), s.folder() / "recordings");
    EXPECT_NE(readFile(file).find("frames 3\n# end of the recording\n"), std::string::npos);
    // A second recording never writes over the first.
    recorder.toggle();
    const std::string again = recorder.toggle();
    EXPECT_NE(again.substr(again.find(": ") + 2), file.string());
}

}  // namespace
