// F9 screenshots: numbered files in the data folder's screenshots/ (made when first needed), names
// already taken skipped, the files named in the log, and a folder that cannot be made logged once a
// press while the game goes on.

#include "game/hud/TakeScreenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"
#include "tests/support/PlainFrames.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

class TakeScreenshotTest : public SmallSceneFixture {
  protected:
    void SetUp() override {
        // The scene has to be written before start() loads it by name. It holds the screenshot
        // object under test, plus a box and a camera so that there is a picture to take.
        writeScene("Level", R"({ "objects": [
            { "template": "Screenshots" },
            { "name": "Box", "position": [0, 0, 5], "components": [ { "type": "ShapeRenderer", "shape": "box" } ] },
            { "name": "Cam", "components": [ { "type": "Camera" } ] } ] })");
        start("Level");
        tests::PlainFrames::use(engine().render());
        frame();
    }
    // Only names the path and makes nothing, so the tests can check whether the game made it.
    fs::path folder() const { return dataDir() / "screenshots"; }
    // The key is taken up in the frame that follows, so the file or the error line is there when
    // this returns.
    void pressF9() {
        engine().input().pressKey("f9");
        frame();
    }
    std::vector<std::string> files() {
        std::vector<std::string> out;
        // Iterating over a folder that does not exist would throw; here it simply counts as no
        // files.
        if (!fs::exists(folder())) return out;
        for (const auto& e : fs::directory_iterator(folder())) out.push_back(e.path().filename().string());
        // Directory order is unspecified. Sorting is by text, which matches the numbers only below
        // 10: "screenshot10.png" would come before "screenshot2.png".
        std::sort(out.begin(), out.end());
        return out;
    }
    // Counts over the whole log since the start, so a second failing press is expected to give 2,
    // not 1.
    int errorLines() {
        int n = 0;
        for (const auto& l : engine().log().lines()) n += l.level == engine::LogLevel::Error ? 1 : 0;
        return n;
    }
};

TEST_F(TakeScreenshotTest, ThreePressesAfterScreenshot1SkipItAndWriteTheNextThree) {
    fs::create_directories(folder());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first press.
    std::ofstream(folder() / "screenshot1.png") << "an earlier run's";
    for (int i = 0; i < 3; ++i) pressF9();
    EXPECT_EQ(files(), (std::vector<std::string>{"screenshot1.png", "screenshot2.png", "screenshot3.png",
                                                 "screenshot4.png"}));
    // Follows the file numbers, not the presses: three pictures were written, but number 1 was
    // passed over.
    EXPECT_EQ(object("Screenshots").getComponent<TakeScreenshot>()->count(), 4);
    std::ifstream earlier(folder() / "screenshot1.png");
    // A skipped name must also keep its content, which the list of names alone would not show.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "an earlier run's");
    for (const char* name : {"screenshot2.png", "screenshot3.png", "screenshot4.png"}) {
        EXPECT_TRUE(engine().log().contains("wrote " + (folder() / name).string())) << name;
        const engine::Image shot = engine::PngFile::read(folder() / name);
        EXPECT_EQ(shot.width(), 1280);
        EXPECT_EQ(shot.height(), 720);
    }
}

TEST_F(TakeScreenshotTest, TheFolderIsMadeOnTheFirstPressOnly) {
    // Frames without a press must leave the disk alone.
    frames(5);
    EXPECT_FALSE(fs::exists(folder()));
    pressF9();
    EXPECT_EQ(files(), std::vector<std::string>{"screenshot1.png"});
}

TEST_F(TakeScreenshotTest, AFolderThatCannotBeMadeLogsOneLineAPressAndTheGameGoesOn) {
    // A plain file holding the folder's name makes creating the directory fail.
    std::ofstream(folder()) << "a file where the folder should be";
    pressF9();
    EXPECT_EQ(errorLines(), 1);
    EXPECT_TRUE(engine().log().contains(folder().string()));
    // Taken after the first press, so the second press's frame and the three after it make the 4
    // expected below.
    const auto frameBefore = engine().frameCount();
    pressF9();
    EXPECT_EQ(errorLines(), 2);
    frames(3);
    EXPECT_EQ(engine().frameCount(), frameBefore + 4);
}

}  // namespace
}  // namespace game::testing
