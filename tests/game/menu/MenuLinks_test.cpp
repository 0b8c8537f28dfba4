// The build's menu addresses: the shipped file fills every address, and a file that is missing or
// damaged is logged once and leaves the menu with no addresses rather than stopping the game.

#include "game/menu/MenuLinks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace game {
namespace {

std::string MenuLinks::*const kAll[] = {
    &MenuLinks::kestrune,  &MenuLinks::kestrune3, &MenuLinks::kestrune4,     &MenuLinks::kestrune5,
    &MenuLinks::brevakor,  &MenuLinks::tolvanesh, &MenuLinks::thisGame,      &MenuLinks::rateUs,
    &MenuLinks::moreGames, &MenuLinks::facebook,  &MenuLinks::privacyPolicy,
};

TEST(MenuLinks, ShippedFileGivesEveryAddressAndNoTwoAlike) {
    engine::Log log;
    log.setEcho(false);
    const MenuLinks links =
        MenuLinks::load(std::filesystem::path(KS_SOURCE_DIR) / "assets/config/links.json", log);
    EXPECT_TRUE(log.lines().empty());
    for (std::size_t i = 0; i < std::size(kAll); ++i) {
        EXPECT_TRUE((links.*kAll[i]).starts_with("https://")) << links.*kAll[i];
        for (std::size_t j = i + 1; j < std::size(kAll); ++j) EXPECT_NE(links.*kAll[i], links.*kAll[j]);
    }
}

TEST(MenuLinks, MissingOrDamagedFileIsLoggedOnceAndGivesNoAddresses) {
    const tests::TempDir dir;
    const struct {
        const char* name;
        const char* text;  // null: no file
    } cases[] = {
        {"missing", nullptr},
        {"not JSON", "{ \"store\": "},
        {"no groups", "{}"},
        {"a group that is no object", R"({ "store": 5, "web": {} })"},
        {"an address that is no string", R"({ "store": { "Kestrune": 7 }, "web": {} })"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path() / (std::string(c.name) + ".json");
        if (c.text) std::ofstream(file) << c.text;
        engine::Log log;
        log.setEcho(false);
        const MenuLinks links = MenuLinks::load(file, log);
        EXPECT_EQ(log.lines().size(), 1u);
        for (auto member : kAll) EXPECT_EQ(links.*member, "");
    }
}

}  // namespace
}  // namespace game
