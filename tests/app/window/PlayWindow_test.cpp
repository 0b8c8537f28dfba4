#include "app/window/PlayWindow.h"

#include <gtest/gtest.h>

#include "app/GameHost.h"
#include "app/window/AdCards.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "sdk/ads/AdsPlatform.h"
#include "tests/app/window/WindowFixture.h"

namespace {

void push(Uint32 type, glm::vec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(at.x);
        e.motion.y = static_cast<Sint32>(at.y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
    }
    SDL_PushEvent(&e);
}

// A person's click: the mouse comes over the point, goes down in one frame and up in the next.
void click(app::GameHost& host, glm::vec2 at) {
    push(SDL_MOUSEMOTION, at);
    push(SDL_MOUSEBUTTONDOWN, at);
    host.frame();
    push(SDL_MOUSEBUTTONUP, at);
    host.frame();
}

glm::vec2 centre(const engine::UiRect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

class PlayWindowTest : public tests::WindowFixture {};

TEST_F(PlayWindowTest, ClosingTheWindowEndsTheRunAsQuittingDoesWithEverythingFlushed) {
    const auto options = windowOptions();
    {
        app::GameHost host(options);
        ASSERT_TRUE(host.start("ToHome1"));
        host.frame();
        // Written but not yet flushed, as the last frame before quitting leaves it.
        host.engine().prefs().setInt("probe", 7);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        host.play();
    }
    engine::Log log;
    const engine::PrefsStore store(options.dataDir / "prefs.sqlite", log);
    EXPECT_EQ(store.getInt("probe", -1), 7);
}

TEST_F(PlayWindowTest, APersonsClicksPressTheRewardButtonAndCloseTheAdCard) {
    app::GameHost host(windowOptions());
    ASSERT_TRUE(host.start("ToHome1"));
    engine::Engine& e = host.engine();
    auto& ads = e.services().get<sdk::AdsPlatform>().control();
    ads.setAvailability(sdk::AdKind::Rewarded, sdk::Availability::Available);
    host.frame();
    host.frame();

    const engine::UiLayout layout(1280, 720);
    const auto* reward = e.world().findObject("RewardButton")->getComponent<engine::Button>();
    click(host, centre(layout.place(reward->anchor, reward->offset, reward->size)));
    host.frame();
    EXPECT_EQ(ads.showCount(sdk::AdKind::Rewarded), 1);
    ASSERT_TRUE(ads.showing());

    // The card is on the screen that a capture takes.
    const auto shot = dir() / "card.png";
    e.render().captureNow(shot);
    const engine::Image image = engine::PngFile::read(shot);
    ASSERT_EQ(image.width(), 1280);
    ASSERT_EQ(image.height(), 720);
    const engine::UiRect close = app::AdCardLayout::closeButton({1280, 720}, 1);
    const engine::Image::Pixel card =
        image.at(static_cast<int>(close.x) - 40, static_cast<int>(close.y + close.h) + 10);
    EXPECT_GT(card.r, 220) << "the card's paper";
    EXPECT_GT(card.b, 200);

    // While the card covers the game, the widgets beneath take no presses.
    click(host, centre(layout.place(reward->anchor, reward->offset, reward->size)));
    EXPECT_EQ(ads.showCount(sdk::AdKind::Rewarded), 1);
    click(host, centre(close));
    host.frame();
    EXPECT_FALSE(ads.showing());
}

// Under the pause the HUD is hidden: a click where the reward button was presses nothing, and the
// pause's own buttons take the clicks.
TEST_F(PlayWindowTest, AClickUnderThePausePressesNothingOfTheHud) {
    app::GameHost host(windowOptions());
    ASSERT_TRUE(host.start("ToHome1"));
    engine::Engine& e = host.engine();
    auto& ads = e.services().get<sdk::AdsPlatform>().control();
    ads.setAvailability(sdk::AdKind::Rewarded, sdk::Availability::Available);
    host.frame();
    e.input().pressKey("escape");
    host.frame();
    ASSERT_EQ(e.time().timeScale(), 0);

    const engine::UiLayout layout(1280, 720);
    const auto at = [&](const char* name) {
        const auto* b = e.world().findObject(name)->getComponent<engine::Button>();
        return centre(layout.place(b->anchor, b->offset, b->size));
    };
    click(host, at("RewardButton"));
    host.frame();
    EXPECT_EQ(ads.showCount(sdk::AdKind::Rewarded), 0);
    click(host, at("ContinueButton"));
    host.frame();
    EXPECT_EQ(e.time().timeScale(), 1);
    click(host, at("RewardButton"));
    host.frame();
    EXPECT_EQ(ads.showCount(sdk::AdKind::Rewarded), 1);
}

TEST_F(PlayWindowTest, ScreenCapturesAreTheWindowsPixelsAtItsSize) {
    auto options = windowOptions();
    options.width = 800;
    options.height = 450;
    app::GameHost host(options);
    ASSERT_TRUE(host.start("City"));
    for (int i = 0; i < 5; ++i) host.frame();
    EXPECT_EQ(host.engine().render().screenWidth(), 800);
    // F9's screenshot, as the game asks for it: written once the frame is drawn.
    host.engine().render().capture(dir() / "f9.png");
    host.frame();
    const engine::Image image = engine::PngFile::read(dir() / "f9.png");
    EXPECT_EQ(image.width(), 800);
    EXPECT_EQ(image.height(), 450);
    // The balance plate in the top-right corner is dark over the sky.
    const engine::Image::Pixel plate = image.at(800 - 30, 20);
    EXPECT_LT(plate.r + plate.g + plate.b, 200);
}

}  // namespace
