#pragma once
// A short notice at the bottom of the screen for a few seconds, in the look of the game's UI: what
// the window's tools did (a recording started, saved, or why it could not be).

#include <chrono>
#include <optional>
#include <string>

namespace engine {
class ImGuiUi;
}

namespace app {

class Notice {
  public:
    static constexpr double kShowFor = 4.0;  // seconds on screen

    void show(std::string text);
    void draw(engine::ImGuiUi& ui);
    const std::string& text() const { return text_; }

  private:
    std::string text_;
    std::optional<std::chrono::steady_clock::time_point> since_;
};

}  // namespace app
