#include "app/DrawModule.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/support/TempDir.h"

namespace {

// A drawing module that is missing or not the game's is a clear error that names the file, never a
// crash; the run's captures then fail with it (tests/playtests/run-installed.sh).
TEST(DrawModule, AModuleThatCannotBeUsedIsAClearError) {
    const tests::TempDir folder("ks-draw-module");
    const struct Case {
        std::filesystem::path path;
        const char* says;
    } cases[] = {
        {folder.path() / "missing.so", "missing.so: cannot open shared object file"},
        {KS_NOT_A_WINDOW_MODULE, "has no entry point kestrune2_make_frame_drawer"},
        {"lib/kestrune2/kestrune2-draw.so", "is not absolute"},
    };
    for (const Case& c : cases) {
        try {
            app::DrawModule module(c.path);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("the drawing module could not be loaded: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
    EXPECT_EQ(app::DrawModule::defaultPath(), std::filesystem::path(KS_BUILD_DRAW_MODULE));
}

}  // namespace
