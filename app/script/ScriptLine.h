#pragma once
// One parsed line of a playtest script: its number, its words, and the raw text after each word.

#include <string>
#include <vector>

namespace app {

struct ScriptWord {
    std::string text;     // without quotes
    bool quoted = false;  // written in double quotes
    std::size_t end = 0;  // offset in the line just past the word
};

struct ScriptLine {
    int number = 0;
    std::string text;
    std::vector<ScriptWord> words;

    // The line's text after word `index`, trimmed (for values such as "1 2 3").
    std::string restAfter(std::size_t index) const;
};

}  // namespace app
