/*
 * Splits text at newlines and fills each line greedily, word by word, while the measured width
 * stays within the limit.
 */
#include "engine/ui/TextWrap.h"

namespace engine {

std::vector<std::string> TextWrap::lines(std::string_view text, float maxWidth,
                                         const std::function<float(std::string_view)>& width) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        std::string line;
        std::size_t i = 0;
        // The <= lets a trailing space yield a last, empty word, so "a " keeps its space if it
        // fits.
        while (i <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', i);
            if (space == std::string_view::npos) space = paragraph.size();
            const std::string_view word = paragraph.substr(i, space - i);
            const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            // With a limit of 5 and a width of 1 per character, "ab cd ef" becomes "ab cd" and
            // "ef".
            if (!line.empty() && width(candidate) > maxWidth) {
                out.push_back(line);
                line = std::string(word);
            } else {
                line = candidate;
            }
            i = space + 1;
        }
        // Also runs for an empty paragraph: "a\n\nb" gives three lines.
        out.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

}  // namespace engine
