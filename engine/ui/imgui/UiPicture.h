#pragma once
// The UI drawn once and kept: ImGui's draw lists are drawn in memory (ImGuiRasterizer) into a
// picture of the window's size, and afresh only in the tiles whose triangles differ from the last
// frame's (a label's text changed, or the pointer made a button light up), so that one changing
// label does not redraw the rest. A renderer lays the picture over the scene only in the tiles the
// UI touches, since on a software renderer each covered pixel costs.

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Image.h"
#include "engine/ui/imgui/ImGuiRasterizer.h"

struct ImDrawData;

namespace engine {

class UiPicture {
  public:
    static constexpr int kTile = 32;
    using Rect = ImGuiRasterizer::Rect;  // pixels, rows from the top

    // Draws `data` into the picture where it changed; true when any of it was drawn afresh.
    bool update(const ImDrawData& data, glm::ivec2 window);
    // The UI, colours multiplied by their alpha (transparent black where there is none).
    const Image& picture() const { return picture_; }
    // What the last update() drew afresh.
    const std::vector<Rect>& changes() const { return changes_; }
    // The tiles the UI touches, as runs along each row; kept from the last update() that drew.
    const std::vector<Rect>& covered() const { return covered_; }
    // Whether there is a picture of `window`'s size to lay over a frame.
    bool shows(glm::ivec2 window) const {
        return valid_ && window == glm::ivec2(picture_.width(), picture_.height());
    }
    long long redrawnPixels() const { return redrawnPixels_; }
    // Lays the picture's `area` over 32-bit pixels from that area's top left (`pitch` pixels a row,
    // rows from the top) whose red and blue bytes are at the bit shifts given; green is at 8.
    void layOver(std::uint32_t* pixels, int pitch, int redShift, int blueShift, Rect area) const;
    // Forgets the kept UI (a new run draws in the window).
    void clear();

  private:
    // What each tile holds this frame, as a hash of the triangles that touch it in drawing order.
    void hashTiles(const ImDrawData& data, glm::ivec2 window);
    // The tiles that differ from the last frame, as rectangles; true when there are any.
    bool findChanges(glm::ivec2 window);
    void findCovered(glm::ivec2 window);

    Image picture_;
    glm::ivec2 tiles_{0, 0};
    std::vector<std::uint64_t> hashes_, last_;  // by tile, 0 where nothing touches it
    std::vector<Rect> changes_, covered_;
    bool valid_ = false;
    long long redrawnPixels_ = 0;
};

}  // namespace engine
