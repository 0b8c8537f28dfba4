#pragma once
// Runs a playtest script against the game: loads scenes, lets time pass, presses keys and buttons,
// places objects, prints and checks what the game holds. Exit status 0 (all held), 1 (an expect
// failed), 2 (the script itself is wrong).

#include <iosfwd>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/script/ScriptLine.h"
#include "app/script/ScriptPrinter.h"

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
    // The longest frame a `dt` line may ask for: an hour.
    static constexpr float kLongestFrame = 3600;
    using Command = void (ScriptRunner::*)(const ScriptLine&);
    // The most frames one `run` line may ask for: past a year of play at 30 frames a second, and far
    // inside what a frame count holds.
    static constexpr long long kMostFrames = 1'000'000'000;

    void execute(const ScriptLine& line);
    // One frame; once the game has asked to quit, ends its run as quitting does and returns false.
    bool step();
    void runFrames(long long count);

    // Commands, one per script word.
    void scene(const ScriptLine& line);
    void frames(const ScriptLine& line);
    void runFor(const ScriptLine& line);
    void frameTime(const ScriptLine& line);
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
    void touch(const ScriptLine& line);
    void ads(const ScriptLine& line);
    void pref(const ScriptLine& line);
    void screenshot(const ScriptLine& line);

    engine::SceneObject& object(const std::string& name) const;
    engine::Component& component(engine::SceneObject& o, const std::string& type) const;
    const std::string& word(const ScriptLine& line, std::size_t index, const char* what) const;
    void needWords(const ScriptLine& line, std::size_t count, const char* usage) const;

    GameHost& host_;
    ScriptPrinter printer_;
    std::ostream& out_;
    std::ostream& err_;
    int failures_ = 0;
    // The line during which the game quit; 0 while it runs.
    int quitLine_ = 0;
    int currentLine_ = 0;
    std::string name_;
};

}  // namespace app
