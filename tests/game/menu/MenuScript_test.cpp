// The main menu as shipped: what each button does (shares at the end of the frame, links, play,
// scene changes, quit) and whether the title screen is laid out to be read and pressed at 720p
// and at 4K.

#include "game/menu/MenuScript.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "game/menu/MenuLinks.h"
#include "game/world/Go.h"
#include "sdk/android/AndroidBridge.h"
#include "tests/support/GameFixture.h"

namespace game::testing {
namespace {

using sdk::AdKind;
using sdk::Availability;

// The menu scene is loaded anew for each test. Outcomes are read from the addresses and intents
// that the platform and the Android bridge record, so a test needs no browser and no share sheet.
class MenuTest : public GameFixture {
  protected:
    void SetUp() override {
        start("ToMenu");
        frames(1);
    }
    MenuScript& menu() { return *object("Menu").getComponent<MenuScript>(); }
    // A reference to the bridge's own list, not a copy: call it again after a frame rather than
    // keep a copy from before.
    const std::vector<sdk::IntentRecord>& shared() {
        return engine().services().get<sdk::AndroidBridge>().startedIntents();
    }
    const std::vector<std::string>& opened() { return engine().platform().openedUrls(); }
    // Expected addresses come from the shipped file, so changing an address there needs no change
    // here. A file that fails to load gives empty strings, which is why a test should check that
    // the address is not empty before comparing with it.
    MenuLinks shippedLinks() {
        engine::Log log;
        log.setEcho(false);
        return MenuLinks::load(std::filesystem::path(KS_SOURCE_DIR) / "assets/config/links.json", log);
    }
    // Runs no frame, so whatever is checked straight after a press was done by the press itself.
    // The object must exist and carry a Button, as the pointer is not checked.
    void press(const std::string& button) { object(button).getComponent<engine::Button>()->press(); }
};

TEST_F(MenuTest, TwoSharesInOneFrameSendTwoIntentsAtTheEndOfIt) {
    press("ShareButton");
    press("ShareButton");
    EXPECT_TRUE(shared().empty()) << "a share waits for the end of the frame";
    frames(1);
    ASSERT_EQ(shared().size(), 2u);
    const std::string page = shippedLinks().thisGame;
    ASSERT_FALSE(page.empty());
    // The extras are compared as an ordered list: the text has to be put in before the subject.
    for (const sdk::IntentRecord& intent : shared()) {
        EXPECT_EQ(intent.action, "android.intent.action.SEND");
        EXPECT_EQ(intent.type, "text/plain");
        EXPECT_EQ(intent.extras,
                  (std::vector<std::pair<std::string, std::string>>{
                      {"android.intent.extra.TEXT", page}, {"android.intent.extra.SUBJECT", "Kestrune 2"}}));
    }
    EXPECT_TRUE(opened().empty()) << "sharing opens no address";
    EXPECT_EQ(ads().showCount(AdKind::Interstitial), 0);
}

TEST_F(MenuTest, ShareInTheEditorSendsNothing) {
    engine().platform().setEditor(true);
    press("ShareButton");
    frames(2);
    EXPECT_TRUE(shared().empty());
    // The editor is asked after the wait: a share pressed in play and ended in the editor sends nothing.
    engine().platform().setEditor(false);
    // The share starts outside the editor and the flag flips before the frame ends, so only a
    // check made after the wait can stop it.
    menu().ShareTo();
    engine().platform().setEditor(true);
    frames(1);
    EXPECT_TRUE(shared().empty());
    engine().platform().setEditor(false);
    menu().ShareTo();
    frames(1);
    // One intent, not two or three: the shares dropped in the editor were not merely put off until
    // play.
    EXPECT_EQ(shared().size(), 1u);
}

TEST_F(MenuTest, ShareRoutineIsNotStartedUntilShareToStartsIt) {
    {
        // The routine is only held here, never handed to the engine, so two frames must not
        // advance it. It is destroyed at the closing brace, before the check.
        engine::Routine routine = menu().ShareScreenshot();
        frames(2);
    }
    EXPECT_TRUE(shared().empty());
}

TEST_F(MenuTest, PlayWithNoAdReadyLoadsTheHomeAtOnce) {
    ads().setAvailability(AdKind::Interstitial, Availability::None);
    ads().setAvailability(AdKind::DefaultPlacement, Availability::None);
    press("PlayButton");
    frames(1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "ToHome1");
    // Counts cannot be negative, so a sum of 0 means that neither kind was shown.
    EXPECT_EQ(ads().showCount(AdKind::Interstitial) + ads().showCount(AdKind::DefaultPlacement), 0);
}

TEST_F(MenuTest, PlayShowsTheReadyAdAndStillLoadsTheHome) {
    ads().setAvailability(AdKind::Interstitial, Availability::Available);
    frames(2);
    press("PlayButton");
    frames(1);
    EXPECT_EQ(ads().showCount(AdKind::Interstitial), 1);
    // The test never closes the ad, so the home must load without waiting for that.
    EXPECT_EQ(engine().scenes().activeSceneName(), "ToHome1");
}

TEST_F(MenuTest, GoToAnUnknownSceneShowsTheAdAndLoadsNothing) {
    ads().setAvailability(AdKind::Interstitial, Availability::Available);
    frames(2);
    object("Menu").getComponent<Go>()->GoTo("Nowhere");
    frames(2);
    // The ad does not depend on the scene's name being known: it is shown although the load then
    // comes to nothing and only the log mentions the name.
    EXPECT_EQ(ads().showCount(AdKind::Interstitial), 1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "ToMenu");
    EXPECT_TRUE(engine().log().contains("Nowhere"));
}

TEST_F(MenuTest, TownButtonGoesToTheTown) {
    press("TownButton");
    frames(2);
    EXPECT_EQ(engine().scenes().activeSceneName(), "City");
}

TEST_F(MenuTest, ExitAsksToQuit) {
    // Checked before the press, so that the request found afterwards can only come from the
    // button.
    EXPECT_FALSE(engine().platform().quitRequested());
    press("ExitButton");
    EXPECT_TRUE(engine().platform().quitRequested());
    EXPECT_TRUE(opened().empty());
}

// One row for both link tests. The member pointers let a row name a field of MenuLinks or
// MenuScript without holding an object of either.
struct LinkCase {
    const char* button;
    std::string MenuLinks::*shipped;  // the build's address it opens, the field left to the scene
    std::string MenuScript::*field;   // the field it opens exactly, or none
    // GoogleTest finds this by argument lookup and prints the button's name in a failure instead
    // of the raw bytes of the row.
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.button; }
};

// The six sibling games have no field in MenuScript, hence the null; the last four rows have one
// that the scene may fill.
const LinkCase kLinks[] = {
    {"KestruneButton", &MenuLinks::kestrune, nullptr},
    {"Kestrune3Button", &MenuLinks::kestrune3, nullptr},
    {"Kestrune4Button", &MenuLinks::kestrune4, nullptr},
    {"Kestrune5Button", &MenuLinks::kestrune5, nullptr},
    {"BrevakorButton", &MenuLinks::brevakor, nullptr},
    {"TolvaneshButton", &MenuLinks::tolvanesh, nullptr},
    {"RateButton", &MenuLinks::rateUs, &MenuScript::rate_us},
    {"MoreGamesButton", &MenuLinks::moreGames, &MenuScript::more_games},
    {"PrivacyButton", &MenuLinks::privacyPolicy, &MenuScript::privacy_policy},
    {"FacebookButton", &MenuLinks::facebook, &MenuScript::facebook},
};

// Each row runs as a test of its own with a fresh fixture, so the list of opened addresses starts
// empty for every button.
class MenuLink : public MenuTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(MenuLink, OpensTheBuildsAddressWhereTheSceneLeavesTheFieldEmpty) {
    const std::string want = shippedLinks().*GetParam().shipped;
    ASSERT_FALSE(want.empty());
    press(GetParam().button);
    // Comparing whole lists also catches an address opened twice or a second one beside it.
    EXPECT_EQ(opened(), std::vector<std::string>{want});
    EXPECT_EQ(engine().scenes().activeSceneName(), "ToMenu");
    frames(1);
    EXPECT_EQ(ads().showCount(AdKind::Interstitial) + ads().showCount(AdKind::DefaultPlacement), 0);
}

TEST_P(MenuLink, OpensExactlyItsFieldAndSiblingGamesIgnoreTheFields) {
    // Every field different, and some of them nothing like an address: each is handed on as it is.
    menu().rate_us = "rate";
    // An emptied field must open an empty address, not the shipped one: by the time of a press the
    // build's address is no longer put in for an empty field.
    menu().more_games = "";
    menu().privacy_policy = "-privacy --now";
    menu().facebook = " social page ";
    press(GetParam().button);
    // A row with a field expects that field's text untouched, spaces included; a row without one
    // still expects the shipped address.
    const std::string want = GetParam().field ? menu().*GetParam().field : shippedLinks().*GetParam().shipped;
    EXPECT_EQ(opened(), std::vector<std::string>{want});
}

// Test names may hold only letters, digits and underscores and must differ, which the button names
// satisfy.
INSTANTIATE_TEST_SUITE_P(Buttons, MenuLink, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.button); });

// The buttons that the world names for the menu.
const char* const kButtons[] = {"PlayButton",      "ContinueButton",  "TownButton",      "ShareButton",
                                "RateButton",      "MoreGamesButton", "PrivacyButton",   "FacebookButton",
                                "ExitButton",      "KestruneButton",  "Kestrune3Button", "Kestrune4Button",
                                "Kestrune5Button", "BrevakorButton",  "TolvaneshButton"};

// Both font limits are the same share of the height: 20 of 720 and 60 of 2160 are each 1/36.
struct ScreenCase {
    int width, height;
    float smallestFont;  // pixels a label needs on that screen to be read
};

TEST_F(MenuTest, EveryButtonShowsInsideTheScreenApartAndReadableAt720pAnd4K) {
    for (const ScreenCase s : {ScreenCase{1280, 720, 20}, ScreenCase{3840, 2160, 60}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const engine::UiLayout layout(s.width, s.height);
        std::vector<engine::UiElement> buttons;
        for (const engine::UiElement& e : layout.elements(engine().world())) {
            // Takes in drawn buttons that kButtons does not list, so the overlap check below
            // covers them too.
            if (e.kind == engine::UiElementKind::Button) buttons.push_back(e);
        }
        for (const char* name : kButtons) {
            auto* button = object(name).getComponent<engine::Button>();
            ASSERT_TRUE(button && button->pressable()) << name;
            // Matched by component pointer, since two buttons could carry the same text.
            const auto found = std::find_if(buttons.begin(), buttons.end(),
                                            [&](const engine::UiElement& e) { return e.button == button; });
            ASSERT_NE(found, buttons.end()) << name << " is not drawn";
            const engine::UiRect& r = found->rect;
            EXPECT_GE(r.x, 0) << name;
            EXPECT_GE(r.y, 0) << name;
            EXPECT_LE(r.x + r.w, s.width) << name;
            EXPECT_LE(r.y + r.h, s.height) << name;
            EXPECT_GE(found->fontSize, s.smallestFont) << name;
            EXPECT_FALSE(found->text.empty()) << name;
        }
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                const engine::UiRect& a = buttons[i].rect;
                const engine::UiRect& b = buttons[j].rect;
                // Two rectangles are apart if one ends before the other begins on either axis.
                // Touching edges count as apart: x 0 with width 100 beside x 100 gives 100 <= 100.
                const bool apart =
                    a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << buttons[i].text << " overlaps " << buttons[j].text;
            }
        }
    }
}

}  // namespace
}  // namespace game::testing
