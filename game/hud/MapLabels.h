#pragma once
// Puts a map's labels beside their icons so that no two overlap: each label, in the order given
// (the first has the first choice), takes the first of eight places around its icon (right, left,
// above, below, then the corners) that lies inside the map and meets neither a label placed
// before it nor any of the boxes kept clear (the icons); a label that finds no place is left out
// and its icon shows alone. Boxes are sized for the UI's font with room to spare, and the text is
// fitted to its box when drawn, so the result holds in either renderer at any screen size.

#include <glm/vec2.hpp>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/ui/UiRect.h"

namespace game {

class MapLabels {
  public:
    struct Wanted {
        glm::vec2 at;         // the icon's middle, screen pixels
        float clearance = 0;  // the icon's half size: the label keeps beyond it
        std::string_view text;
    };

    // One entry per wanted label, in the same order: its box, or none where it was left out.
    static void place(std::span<const Wanted> wanted, float fontSize, const engine::UiRect& bounds,
                      std::span<const engine::UiRect> keepClear,
                      std::vector<std::optional<engine::UiRect>>& out);
    // The box a text of `fontSize` pixels takes: wide enough for the UI's bold font.
    static glm::vec2 boxSize(std::string_view text, float fontSize);
    // Whether two boxes share any area (boxes that only touch do not).
    static bool overlap(const engine::UiRect& a, const engine::UiRect& b);
};

}  // namespace game
