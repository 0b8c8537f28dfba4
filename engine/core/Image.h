#pragma once
// An RGBA picture with 8 bits a channel, rows from the top: a drawn or captured frame.

#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

class Image {
  public:
    using Pixel = glm::u8vec4;

    Image() = default;
    Image(int width, int height, Pixel fill = {0, 0, 0, 255});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    Pixel at(int x, int y) const;
    void set(int x, int y, Pixel p);
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    // Turns the rows upside down (GL reads frames from the bottom row up).
    void flipRows();

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
