#pragma once
// How values read as text: the shortest text that reads back as the same number, and its parse.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ValueText {
  public:
    static std::string ofFloat(float v);
    static std::string ofDouble(double v);
    static std::string quoted(std::string_view s);
    static std::optional<float> parseFloat(std::string_view s);
    static std::optional<long long> parseInteger(std::string_view s);
};

}  // namespace engine
