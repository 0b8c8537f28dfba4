/*
 * Runs addresses through a Platform into an SdlUrlOpener whose SDL call is replaced by a fake, so
 * no browser starts. The fake notes what it is given and returns a result the test chooses. Tests
 * then compare what reached the fake with what the platform recorded and what the shared log says.
 */
#include "engine/platform/sdl/SdlUrlOpener.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace {

// Global because the fake is a plain function with no object to hold state; the fixture's
// constructor resets both variables before each test.
std::vector<std::string> handedToSdl;
int result = 0;

int fakeOpen(const char* url) {
    handedToSdl.emplace_back(url);
    // Sets the SDL error text as a failing call would; the failure test expects this reason at the
    // end of the log line.
    if (result != 0) SDL_SetError("no opener");
    return result;
}

class SdlUrlOpenerTest : public ::testing::Test {
  protected:
    SdlUrlOpenerTest() {
        log.setEcho(false);
        handedToSdl.clear();
        result = 0;
        platform.setUrlOpener([this](const std::string& url) { opener.open(url); });
    }
    engine::Log log;
    engine::Platform platform{log};
    engine::SdlUrlOpener opener{log, &fakeOpen};
};

TEST_F(SdlUrlOpenerTest, TheGamesAddressReachesSdlExactly) {
    // Query separators, shell characters and both kinds of quote: escaping or cutting at one of
    // them would break the comparison.
    const std::string url = "https://play.example/store?id=kestrune2&ref=menu;x=$(id)'\"";
    platform.openUrl(url);
    EXPECT_EQ(handedToSdl, std::vector<std::string>{url});
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SdlUrlOpenerTest, AnAddressStartingWithADashIsNeverHandedOnAsAnOption) {
    platform.openUrl("--help");
    EXPECT_TRUE(handedToSdl.empty());
    // The platform still records the address; it is the opener behind it that holds it back.
    EXPECT_EQ(platform.openedUrls(), std::vector<std::string>{"--help"});
    EXPECT_TRUE(log.contains("not opening \"--help\""));
}

TEST_F(SdlUrlOpenerTest, EmptyAndFailingOpensAreReportedOnlyInTheLog) {
    result = -1;
    platform.openUrl("");
    platform.openUrl("https://unreachable.example");
    EXPECT_EQ(handedToSdl, (std::vector<std::string>{"", "https://unreachable.example"}));
    EXPECT_TRUE(log.contains("opening an empty address"));
    EXPECT_TRUE(log.contains("cannot open \"https://unreachable.example\": no opener"));
}

}  // namespace
