/*
 * Scans script text line by line into words and keeps the raw text beside them. Each word records
 * the offset just past it, closing quote included, which restAfter() uses to hand back the text
 * that follows as written. Lines with no words are dropped but still counted, so a parsed line has
 * at least one word and its number matches the text.
 */
#include "app/script/ScriptParser.h"

#include <sstream>

#include "app/script/ScriptError.h"

namespace app {

// For `set Lamp Light color 1 0 0`, index 3 gives `1 0 0`; quotes and backslashes in that text
// stay as written. An index past the last word, or nothing but blanks after it, gives an empty
// string.
std::string ScriptLine::restAfter(std::size_t index) const {
    if (index >= words.size()) return {};
    std::size_t start = words[index].end;
    std::string rest = text.substr(std::min(start, text.size()));
    const auto first = rest.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = rest.find_last_not_of(" \t\r");
    return rest.substr(first, last - first + 1);
}

std::vector<ScriptLine> ScriptParser::parse(const std::string& text) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        ScriptLine line;
        line.number = number;
        std::size_t i = 0;
        bool comment = false;
        while (i < raw.size() && !comment) {
            const char c = raw[i];
            if (c == ' ' || c == '\t') {
                ++i;
            } else if (c == '#') {
                // Reached only at the start of a word: in `a#b` the mark is part of the word, and
                // inside quotes it is plain text.
                comment = true;
            } else if (c == '"') {
                ScriptWord w;
                w.quoted = true;
                ++i;
                bool closed = false;
                while (i < raw.size()) {
                    // Only a quote or another backslash can be escaped; a backslash before
                    // anything else stays in the word.
                    if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == '"' || raw[i + 1] == '\\')) {
                        w.text += raw[i + 1];
                        i += 2;
                    } else if (raw[i] == '"') {
                        closed = true;
                        ++i;
                        break;
                    } else {
                        w.text += raw[i++];
                    }
                }
                if (!closed) throw ScriptError("line " + std::to_string(number) + ": unterminated quote");
                w.end = i;
                line.words.push_back(std::move(w));
            } else {
                ScriptWord w;
                while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') w.text += raw[i++];
                w.end = i;
                line.words.push_back(std::move(w));
            }
        }
        if (line.words.empty()) continue;
        // The raw text keeps everything before a comment, for values that span words.
        line.text = raw.substr(0, comment ? raw.find('#', line.words.back().end) : raw.size());
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace app
