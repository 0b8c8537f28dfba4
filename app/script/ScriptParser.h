#pragma once
// Splits playtest script text into lines of words: `#` starts a comment, blank lines are skipped,
// a word in double quotes may hold blanks.

#include <string>
#include <vector>

#include "app/script/ScriptLine.h"

namespace app {

class ScriptParser {
  public:
    // Throws ScriptError (with the line number) for an unterminated quote.
    static std::vector<ScriptLine> parse(const std::string& text);
};

}  // namespace app
