#pragma once
// Where on the screen a retained widget is pinned (a corner, an edge's middle or the centre), and
// how a text lines up across its widget.

#include <array>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace engine {

// Row by row from the top, left to right: anchorShare() in UiLayout relies on the order.
enum class UiAnchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

template <>
struct EnumNames<UiAnchor> {
    static constexpr std::array<std::string_view, 9> names{
        "top-left", "top", "top-right", "left", "center", "right", "bottom-left", "bottom", "bottom-right"};
};

enum class TextAlign { Left, Center, Right };

template <>
struct EnumNames<TextAlign> {
    static constexpr std::array<std::string_view, 3> names{"left", "center", "right"};
};

}  // namespace engine
