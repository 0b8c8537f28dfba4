#pragma once
// Runs a playtest script against the game: loads scenes, lets time pass, presses keys and buttons,
// places objects, prints and checks what the game holds. Exit status 0 (all held), 1 (an expect
// failed), 2 (the script itself is wrong).

#include <iosfwd>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/script/ScriptLine.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace app {

class ScriptRunner {
  public:
    ScriptRunner(GameHost& host, std::ostream& out, std::ostream& err);

    // Runs every line; `name` labels messages. Returns the exit status.
    int run(const std::vector<ScriptLine>& lines, const std::string& name);
    int runText(const std::string& text, const std::string& name);

  private:
    // The words of a `print` form, within its line: words [from, to) of it.
    struct PrintArgs {
        const ScriptLine& line;
        std::size_t from;
        std::size_t to;
        // Word `i` of the form (0 is the form's name); a missing one is a script error.
        const std::string& operator()(std::size_t i, const char* what) const;
    };
    using Command = void (ScriptRunner::*)(const ScriptLine&);
    using PrintForm = std::vector<std::string> (ScriptRunner::*)(const PrintArgs&);

    void execute(const ScriptLine& line);
    std::vector<std::string> print(const PrintArgs& args);
    void runFrames(long long count);

    // Commands, one per script word.
    void scene(const ScriptLine& line);
    void frames(const ScriptLine& line);
    void runFor(const ScriptLine& line);
    void key(const ScriptLine& line);
    void axis(const ScriptLine& line);
    void place(const ScriptLine& line);
    void turn(const ScriptLine& line);
    void call(const ScriptLine& line);
    void set(const ScriptLine& line);
    void restart(const ScriptLine& line);
    void editor(const ScriptLine& line);
    void memory(const ScriptLine& line);
    void printLine(const ScriptLine& line);
    void expect(const ScriptLine& line);
    void click(const ScriptLine& line);
    void ads(const ScriptLine& line);
    void pref(const ScriptLine& line);
    void screenshot(const ScriptLine& line);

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
    std::vector<std::string> printAds(const PrintArgs& a);
    std::vector<std::string> printShared(const PrintArgs& a);
    std::vector<std::string> printLabels(const PrintArgs& a);
    std::vector<std::string> printCamera(const PrintArgs& a);

    engine::SceneObject& object(const std::string& name) const;
    engine::Component& component(engine::SceneObject& o, const std::string& type) const;
    const std::string& word(const ScriptLine& line, std::size_t index, const char* what) const;
    void needWords(const ScriptLine& line, std::size_t count, const char* usage) const;
    [[noreturn]] void notYet(const std::string& command, const char* service) const;

    GameHost& host_;
    std::ostream& out_;
    std::ostream& err_;
    int failures_ = 0;
    std::string name_;
};

}  // namespace app
