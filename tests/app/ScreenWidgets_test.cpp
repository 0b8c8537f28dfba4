// The table of screens: every level in every state a player meets it in (walking, at a counter,
// riding each vehicle and horse, each exercise, paused, in the settings, lost, warned, a notice, an
// ad showing, on a touch screen), each at 854x480, 1280x720, 1920x1080 and 3840x2160, with the
// controls help and the frame-rate overlay on. On each screen: every widget lies wholly inside it,
// no words show twice, no widget lies partly over another (one on a panel lies wholly on it), and
// none lies under the frame-rate overlay's numbers.

#include "app/ScreenWidgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/hud/ControlsHelp.h"
#include "tests/support/GameFixture.h"

namespace game::testing {
namespace {

using app::ScreenWidget;
using app::ScreenWidgetKind;

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{854, 480}, {1280, 720}, {1920, 1080}, {3840, 2160}};

// The fixture's helpers are public here because the lambdas of the state table reach them from
// outside, through a plain ScreenTable&. The helpers below run frames after each input or move,
// since neither counts until the game has updated.
class ScreenTable : public GameFixture {
  public:
    using GameFixture::ads;
    using GameFixture::frames;
    using GameFixture::object;
    using GameFixture::run;
    using GameFixture::wallet;

    void key(const char* name) {
        engine().input().pressKey(name);
        frames(2);
    }
    // A button that cannot be pressed fails here by name. The ASSERT leaves only this helper: the
    // state's lambda goes on, and the test's later check of the shown object still runs.
    void click(const char* name) {
        auto* button = object(name).getComponent<engine::Button>();
        ASSERT_TRUE(button && button->pressable()) << name;
        engine().ui().queueClick(*button);
        frames(2);
    }
    void place(const char* name, glm::vec3 at) {
        object(name).transform().setPosition(at);
        frames(3);
    }
    // Down and up fall in different frames, so that one frame sees the finger on the screen. The
    // pointer number 7 only has to be the same in both calls.
    void tap(glm::vec2 at) {
        engine().input().pointerDown(7, at);
        frames(1);
        engine().input().pointerUp(7, at);
        frames(2);
    }
    // Beside a horse, on its right, where its mount control shows.
    void mount(const char* horse) {
        // The spot is taken along the horse's own right, so it holds whichever way the horse
        // faces. The frames that place runs let the game notice the player there before the key is
        // pressed.
        const engine::Transform& t = object(horse).transform();
        place("Player", t.position() + t.right() * 1.5f);
        key("e");
    }

  protected:
    // The faults of the screen as it is now, one line each.
    std::vector<std::string> faults(Size size) {
        std::vector<std::string> out;
        const std::vector<ScreenWidget> widgets = app::ScreenWidgets::of(engine());
        const auto name = [](const ScreenWidget& w) {
            return std::string(app::ScreenWidgets::kindName(w.kind)) + " \"" + w.text + "\"";
        };
        constexpr float kSlack = 0.5f;  // rounding of scaled reference pixels
        // Containment is loosened by half a pixel on each side: on a 1280-wide screen a widget
        // ending at 1280.4 is inside, one ending at 1280.6 reaches out.
        const auto contains = [&](const engine::UiRect& outer, const engine::UiRect& inner) {
            return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
                   inner.x + inner.w <= outer.x + outer.w + kSlack &&
                   inner.y + inner.h <= outer.y + outer.h + kSlack;
        };
        // Overlap is tightened by the same amount, so edges that touch or cross by a rounding
        // error pass. With a 100 wide from x = 0, a b starting at 99.6 is clear (99.6 < 99.5 is
        // false), while one starting at 99 overlaps if their heights cross too.
        const auto overlap = [&](const engine::UiRect& a, const engine::UiRect& b) {
            return a.x < b.x + b.w - kSlack && b.x < a.x + a.w - kSlack && a.y < b.y + b.h - kSlack &&
                   b.y < a.y + a.h - kSlack;
        };
        const engine::UiRect screen{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
        std::map<std::string, int> words;
        for (const ScreenWidget& w : widgets) {
            if (!contains(screen, w.rect)) out.push_back(name(w) + " reaches out of the screen");
            // Texts without a letter or digit, such as empty ones, may repeat freely. The lambda
            // takes an unsigned char because isalnum is undefined for negative values, which bytes
            // of non-ASCII text can be as plain char.
            const bool wordy = std::any_of(w.text.begin(), w.text.end(),
                                           [](unsigned char c) { return std::isalnum(c) != 0; });
            // Only the second showing is reported, so words shown three times still give one fault
            // line.
            if (wordy && ++words[w.text] == 2) out.push_back(name(w) + " shows twice");
        }
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            // A full-screen ad covers the game on purpose; what lies beneath takes no presses.
            if (widgets[i].kind == ScreenWidgetKind::Image) continue;
            // Starting at i + 1 takes each pair once and never sets a widget against itself.
            for (std::size_t j = i + 1; j < widgets.size(); ++j) {
                const engine::UiRect &a = widgets[i].rect, &b = widgets[j].rect;
                if (widgets[j].kind == ScreenWidgetKind::Image || !overlap(a, b)) continue;
                // Either of the two may be the panel, since nothing is assumed about the order of
                // the list. A button wholly on its panel passes; one that sticks out by more than
                // the slack goes on to the fault below.
                if (contains(a, b) || contains(b, a)) continue;
                out.push_back(name(widgets[i]) + " and " + name(widgets[j]) + " overlap");
            }
        }
        // The frame-rate overlay's numbers: about as wide as their letters, a font size high.
        for (const engine::GuiLabel& l : engine().ui().labels()) {
            if (l.text.find("fps") == std::string::npos) continue;
            const float font = static_cast<float>(l.style.fontSize);
            // The width is estimated from the text, not taken from the label's rectangle: "20.0 ms
            // (50 fps)" has 16 characters, so at font size 54 it counts as 16 * 54 * 0.6 = 518.4
            // wide and 54 high. The numbers are taken to start at the label's top left corner.
            const engine::UiRect numbers{l.x, l.y, static_cast<float>(l.text.size()) * font * 0.6f, font};
            for (const ScreenWidget& w : widgets) {
                // A shade over the whole screen (the loss screen's) lies under it as the world does.
                if (w.kind == ScreenWidgetKind::Image || contains(w.rect, screen)) continue;
                if (overlap(numbers, w.rect)) out.push_back(name(w) + " lies under the frame-rate overlay");
            }
        }
        return out;
    }
};

// One row of the table. The enter step runs once, on a freshly loaded level at 1280x720.
struct State {
    const char* level;
    const char* name;
    std::function<void(ScreenTable&)> enter;
    const char* shows;  // an object that must be shown in this state, so that the table tests it
};

// Each state is entered once and then measured at the four sizes without a reload, so the layout
// has to follow a change of screen size within one frame.
TEST_F(ScreenTable, EveryWidgetOfEveryScreenLiesInsideItClearOfTheOthersAndSaysItsWordsOnce) {
    // The town's cars and ship bought, money to spend; the overlay on; the help seen before.
    seedStore({{"Int", 90000},
               {"ind2", 1},
               {"ind3", 1},
               {"ind4", 1},
               {"settings.showFps", 1},
               {"settings.controlsSeen", 1}});
    const std::vector<State> states = {
        {"ToMenu", "the menu", [](ScreenTable&) {}, "PlayButton"},
        {"ToMenu", "settings over the menu", [](ScreenTable& t) { t.click("MenuSettingsButton"); },
         "SettingsClose"},
        {"City", "walking", [](ScreenTable&) {}, "JumpButton"},
        {"City", "at the dealer's counter",
         [](ScreenTable& t) {
             t.place("Player", {440, 20, 250});
         },
         "buyMotoButton"},
        {"City", "too little money",
         [](ScreenTable& t) {
             // The seeded Int of 90000 becomes the wallet's money and would pay for the motorbike,
             // so it is cut to 10 before the click that must be refused.
             t.wallet().pox = 10;
             t.place("Player", {440, 20, 250});
             t.click("buyMotoButton");
         },
         "NoMoneyPanel"},
        {"City", "no ad for a reward",
         [](ScreenTable& t) {
             t.ads().setAvailability(sdk::AdKind::Rewarded, sdk::Availability::None);
             t.click("RewardButton");
         },
         "NoRewardPanel"},
        {"City", "a reward ad showing",
         [](ScreenTable& t) {
             // Availability is set here because the row above took it away. The two frames let the
             // game take up the change before the click.
             t.ads().setAvailability(sdk::AdKind::Rewarded, sdk::Availability::Available);
             t.frames(2);
             t.click("RewardButton");
             // The Hud named below does not tell an ad from plain play, so the ad itself is
             // checked here.
             ASSERT_TRUE(t.ads().showing());
         },
         "Hud"},
        {"City", "at the motorbike",
         [](ScreenTable& t) {
             // The motorbike's ind1 is left out of the seeded store, so it is bought at the
             // counter before the player is put beside it.
             t.place("Player", {440, 20, 250});
             t.click("buyMotoButton");
             t.place("Player", {441.6f, 20, 257});
         },
         "GetInButton"},
        {"City", "riding the motorbike",
         [](ScreenTable& t) {
             // Nothing is bought in this row: the motorbike comes from the purchase in the row
             // above, so the two must stay in this order.
             t.place("Player", {441.6f, 20, 257});
             t.key("e");
         },
         "GetOutButton"},
        {"City", "driving the first retro car",
         [](ScreenTable& t) {
             // The spots beside the three road vehicles differ only in x, 30 apart: 441.6, 471.6
             // and 501.6.
             t.place("Player", {471.6f, 20, 257});
             t.key("e");
         },
         "GetOutButton"},
        {"City", "driving the second retro car",
         [](ScreenTable& t) {
             t.place("Player", {501.6f, 20, 257});
             t.key("e");
         },
         "GetOutButton"},
        {"City", "at the ship",
         [](ScreenTable& t) {
             t.place("Player", {700, 20, 83.2f});
         },
         "ShipGetIn"},
        {"City", "sailing the ship",
         [](ScreenTable& t) {
             t.place("Player", {700, 20, 83.2f});
             t.key("e");
         },
         "GetOutButton"},
        {"City", "warned in the railway yard",
         [](ScreenTable& t) {
             // Three seconds in the zone are enough for the warning, and the next row waits 12.5
             // for the loss. The spot is read from LossZone, so the rows follow the zone if it is
             // moved.
             t.place("Player", t.object("LossZone").transform().position());
             t.run(3);
         },
         "LossWarning"},
        {"City", "lost",
         [](ScreenTable& t) {
             t.place("Player", t.object("LossZone").transform().position());
             t.run(12.5);
         },
         "LossPanel"},
        {"City", "paused", [](ScreenTable& t) { t.key("escape"); }, "PauseCanvas"},
        {"City", "the full map", [](ScreenTable& t) { t.key("m"); }, "FullMapPanel"},
        {"City", "settings over the pause",
         [](ScreenTable& t) {
             t.key("escape");
             t.click("SettingsButton");
         },
         "SettingsCanvas"},
        {"City", "on a touch screen",
         [](ScreenTable& t) {
             // (640, 360) is the middle of the 1280x720 screen on which every state is entered.
             // The tap makes touch the input in use in place of the keyboard and mouse set before
             // each row.
             t.tap({640, 360});
         },
         "HelpButton"},
        {"ToHome1", "walking", [](ScreenTable&) {}, "RewardButton"},
        {"ToHome1", "paused", [](ScreenTable& t) { t.key("escape"); }, "PauseCanvas"},
        {"ToGym1", "walking", [](ScreenTable&) {}, "JumpButton"},
        {"ToGym1", "running",
         [](ScreenTable& t) {
             t.place("Player", {2.427f, 0, 33.8f});
             // The player has to stand at the machine first: click fails if the start button is
             // not yet pressable.
             t.click("FitnessRunStart");
         },
         "FitnessRunStop"},
        {"ToGym1", "walking on the treadmill",
         [](ScreenTable& t) {
             t.place("Player", {-5.43f, 0, 33.8f});
             t.click("FitnessWalkStart");
         },
         "FitnessWalkStop"},
        {"ToGym1", "boxing",
         [](ScreenTable& t) {
             t.place("Player", {-1.4f, 0, 7.5f});
             t.click("FitnessBoxStart");
         },
         "FitnessBoxStop"},
        {"ToGym1", "at the somersault mat",
         [](ScreenTable& t) {
             t.place("Player", {8, 0, 24});
         },
         "FitnessSaltoStart"},
        {"ToGym1", "doing a somersault",
         [](ScreenTable& t) {
             t.place("Player", {8, 0, 24});
             // The other exercises are recognised by their stop button; here the start button
             // itself must still be shown once the somersault has begun.
             t.click("FitnessSaltoStart");
         },
         "FitnessSaltoStart"},
        {"ToGym1", "paused", [](ScreenTable& t) { t.key("escape"); }, "PauseCanvas"},
        {"ToHorse1", "walking", [](ScreenTable&) {}, "JumpButton"},
        {"ToHorse1", "at a horse",
         [](ScreenTable& t) {
             t.place("Player", {-6, 0, 25.5f});
         },
         "Horse1Mount"},
        {"ToHorse1", "riding the first horse", [](ScreenTable& t) { t.mount("Horse1"); }, "DismountButton"},
        {"ToHorse1", "riding the second horse", [](ScreenTable& t) { t.mount("Horse2"); }, "DismountButton"},
        {"ToHorse1", "riding on a touch screen",
         [](ScreenTable& t) {
             // Mounting presses a key, so the tap comes after it; the other way round the keyboard
             // would be the last device used.
             t.mount("Horse1");
             t.tap({640, 360});
         },
         "Sticks"},
        {"ToHorse1", "riding, paused",
         [](ScreenTable& t) {
             t.mount("Horse1");
             t.key("escape");
         },
         "PauseCanvas"},
        {"ToGarden1", "walking", [](ScreenTable&) {}, "JumpButton"},
        {"ToGarden1", "paused", [](ScreenTable& t) { t.key("escape"); }, "PauseCanvas"},
    };
    start("ToMenu");
    for (const State& state : states) {
        SCOPED_TRACE(std::string(state.level) + ", " + state.name);
        while (ads().close()) frames(1);
        // One engine serves all the rows, so the time scale, input device and screen size that a
        // row may have changed are put back before the next level loads.
        engine().time().setTimeScale(1);
        engine().input().noteDevice(engine::InputDevice::KeyboardMouse);
        engine().render().setScreenSize(1280, 720);
        loadScene(state.level);
        frames(2);
        // The help shows over everything of the level's own.
        if (auto* help = object("Comforts").getComponent<ControlsHelp>();
            state.level != std::string("ToMenu"))
            help->Show();
        state.enter(*this);
        // This ASSERT stands in the test body, so a state that was not reached ends the whole
        // table. A widget fault below is only added, and the remaining sizes and states still run.
        ASSERT_TRUE(object(state.shows).activeInHierarchy()) << state.shows << " is not shown";
        for (const Size size : kSizes) {
            engine().render().setScreenSize(size.w, size.h);
            // The frame lets the widgets be laid out for the new size; without it the faults could
            // be measured on the layout of the size before.
            frames(1);
            for (const std::string& fault : faults(size))
                ADD_FAILURE() << size.w << "x" << size.h << ": " << fault;
        }
    }
}

}  // namespace
}  // namespace game::testing
