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
    void execute(const ScriptLine& line);
    std::vector<std::string> print(const ScriptLine& line, std::size_t from, std::size_t to);
    void expect(const ScriptLine& line);
    void runFrames(long long count);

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
