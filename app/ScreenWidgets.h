#pragma once
// The UI on the screen now, widget by widget in the order the window draws it: the scene's retained
// widgets as the layout places them (with the key caps on keyed buttons), the on-screen sticks, and
// what the ad stand-ins show (banners, then the full-screen card). Rectangles are screen pixels from
// the top left. `print widgets` prints this list; the window draws from the same layouts.

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiRect.h"

namespace engine {
class Engine;
}

namespace app {

enum class ScreenWidgetKind { Button, Text, Image, Panel, Stick, Prompt };

struct ScreenWidget {
    engine::UiRect rect;
    std::string text;  // empty where the widget shows none
    ScreenWidgetKind kind = ScreenWidgetKind::Panel;
};

class ScreenWidgets {
  public:
    static std::vector<ScreenWidget> of(engine::Engine& engine);
    // "button", "text", "image", "panel", "stick" or "prompt".
    static std::string_view kindName(ScreenWidgetKind kind);
};

}  // namespace app
