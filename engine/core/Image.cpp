/*
 * Keeps the picture as one packed byte array, row after row, four bytes a pixel in r, g, b, a
 * order. Reading outside it throws, while writing there does nothing, so callers may draw past the
 * edges.
 */
#include "engine/core/Image.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Image::Image(int width, int height, Pixel fill) : width_(width), height_(height) {
    if (width < 0 || height < 0) throw std::invalid_argument("an image cannot have a negative size");
    // Widening before the multiplication keeps large sizes from overflowing int.
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

Image::Pixel Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside the image");
    // With width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, Pixel c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::flipRows() {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    // Going only halfway swaps each pair once: of 5 rows, 0 and 4, then 1 and 3, while row 2
    // stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::swap_ranges(pixels_.begin() + y * row, pixels_.begin() + (y + 1) * row,
                         pixels_.begin() + (height_ - 1 - y) * row);
    }
}

}  // namespace engine
