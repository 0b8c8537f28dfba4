#pragma once
// The `print` forms of a playtest script: each turns what the game holds into the lines that
// `print` writes and `expect` compares.

#include <cstddef>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/ScreenWidgets.h"
#include "app/script/ScriptLine.h"
#include "engine/ui/GuiLabel.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace app {

class ScriptPrinter {
  public:
    explicit ScriptPrinter(GameHost& host);

    // The lines of the form in words [from, to) of `line`; a wrong form is a ScriptError.
    std::vector<std::string> print(const ScriptLine& line, std::size_t from, std::size_t to);

    // One label's line under `print labels`: `X Y W H size=S color=R,G,B,A "TEXT" align=A`.
    static std::string labelLine(const engine::GuiLabel& label);
    // One widget's line under `print widgets`: `X Y W H "TEXT" KIND`.
    static std::string widgetLine(const ScreenWidget& widget);

  private:
    // The words of a `print` form, within its line: words [from, to) of it.
    struct PrintArgs {
        const ScriptLine& line;
        std::size_t from;
        std::size_t to;
        // Word `i` of the form (0 is the form's name); a missing one is a script error.
        const std::string& operator()(std::size_t i, const char* what) const;
    };
    using PrintForm = std::vector<std::string> (ScriptPrinter::*)(const PrintArgs&);

    // Print forms, one per word after `print`.
    std::vector<std::string> printField(const PrintArgs& a);
    std::vector<std::string> printActive(const PrintArgs& a);
    std::vector<std::string> printPosition(const PrintArgs& a);
    std::vector<std::string> printHeading(const PrintArgs& a);
    std::vector<std::string> printScene(const PrintArgs& a);
    std::vector<std::string> printTimescale(const PrintArgs& a);
    std::vector<std::string> printCount(const PrintArgs& a);
    std::vector<std::string> printOpened(const PrintArgs& a);
    std::vector<std::string> printLog(const PrintArgs& a);
    std::vector<std::string> printPref(const PrintArgs& a);
    std::vector<std::string> printText(const PrintArgs& a);
    std::vector<std::string> printVolume(const PrintArgs& a);
    std::vector<std::string> printAnimator(const PrintArgs& a);
    std::vector<std::string> printEnabled(const PrintArgs& a);
    std::vector<std::string> printAds(const PrintArgs& a);
    std::vector<std::string> printShared(const PrintArgs& a);
    std::vector<std::string> printLabels(const PrintArgs& a);
    std::vector<std::string> printCamera(const PrintArgs& a);
    std::vector<std::string> printPrompts(const PrintArgs& a);
    std::vector<std::string> printSight(const PrintArgs& a);
    std::vector<std::string> printOffset(const PrintArgs& a);
    std::vector<std::string> printWidgets(const PrintArgs& a);

    engine::SceneObject& object(const std::string& name) const;
    engine::Component& component(engine::SceneObject& o, const std::string& type) const;
    [[noreturn]] void notYet(const std::string& command, const char* service) const;

    GameHost& host_;
};

}  // namespace app
