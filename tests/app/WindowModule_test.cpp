#include "app/WindowModule.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "engine/platform/sdl/WindowError.h"
#include "tests/support/TempDir.h"

namespace {

class WindowModuleTest : public ::testing::Test {
  protected:
    WindowModuleTest() { std::ofstream(dir_ / "garbage.so") << "not a shared library\n"; }
    tests::TempDir folder_{"ks-module"};
    std::filesystem::path dir_ = folder_.path();
};

// A module that is missing, broken or not the game's is a clear error that names the file and
// what runs without it, never a crash.
TEST_F(WindowModuleTest, AModuleThatCannotBeUsedIsAClearError) {
    const struct Case {
        std::filesystem::path path;
        const char* says;
    } cases[] = {
        {dir_ / "missing.so", "missing.so: cannot open shared object file"},
        {dir_ / "garbage.so", "garbage.so"},
        {KS_NOT_A_WINDOW_MODULE, "has no entry point kestrune2_open_window"},
        {"lib/kestrune2/kestrune2-window.so", "is not absolute"},
    };
    for (const Case& c : cases) {
        try {
            app::WindowModule module(c.path);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const engine::WindowError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("the window module could not be loaded: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            EXPECT_NE(message.find("--headless"), std::string::npos) << message;
        }
    }
}

// The build's executables use the build's module.
TEST(WindowModule, ABuildTreeExecutableFindsTheBuildsModule) {
    EXPECT_EQ(app::WindowModule::defaultPath(), std::filesystem::path(KS_BUILD_WINDOW_MODULE));
}

}  // namespace
