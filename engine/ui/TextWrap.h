#pragma once
// Breaks a widget's text into lines that fit its width, at spaces, as retained UI text wraps;
// a word wider than the width stands on a line of its own, and newlines always break.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextWrap {
  public:
    // `width` measures a piece of text in the font that draws it.
    static std::vector<std::string> lines(std::string_view text, float maxWidth,
                                          const std::function<float(std::string_view)>& width);
};

}  // namespace engine
