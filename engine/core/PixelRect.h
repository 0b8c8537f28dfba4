#pragma once
// A rectangle of whole pixels, rows from the top; right and bottom lie just outside.

namespace engine {

struct PixelRect {
    int left, top, right, bottom;
};

}  // namespace engine
