#pragma once
// Strict UTF-8 validation for text read from files or written into them.

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

class Utf8 {
  public:
    // Offset of the first byte that starts no well-formed sequence (overlong forms, surrogates and
    // code points above U+10FFFF count as malformed), or nothing when the whole text is valid.
    static std::optional<std::size_t> firstInvalid(std::string_view text);
};

}  // namespace engine
