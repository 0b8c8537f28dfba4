#pragma once
// Paints the game's icon (a town's skyline under the sky, a road into it, on a rounded square) at
// any size, so that every size of the desktop's icon themes is drawn for its own pixels.

#include "engine/core/Image.h"

namespace packaging {

class IconPainter {
  public:
    // A square picture `size` pixels wide, transparent outside the rounded square.
    static engine::Image paint(int size);
};

}  // namespace packaging
