/*
 * Records shapes in the order they are added, for drawing later. Corners and text bytes go into
 * shared buffers, and each shape keeps a start and a count into its buffer.
 */
#include "engine/ui/UiDrawing.h"

namespace engine {

// The three are emptied together because the shapes index into the other two.
void UiDrawing::clear() {
    shapes_.clear();
    corners_.clear();
    texts_.clear();
}

void UiDrawing::polygon(std::span<const glm::vec2> corners, glm::vec4 color, bool smooth) {
    if (corners.size() < 3) return;
    Shape s;
    s.kind = ShapeKind::Polygon;
    s.color = color;
    s.smooth = smooth;
    // Taken before the corners are appended: after a shape of 4 corners, a triangle gets first 4
    // and count 3.
    s.first = static_cast<std::uint32_t>(corners_.size());
    s.count = static_cast<std::uint32_t>(corners.size());
    corners_.insert(corners_.end(), corners.begin(), corners.end());
    shapes_.push_back(s);
}

void UiDrawing::disc(glm::vec2 center, float radius, glm::vec4 color, bool smooth) {
    Shape s;
    s.kind = ShapeKind::Disc;
    s.color = color;
    s.smooth = smooth;
    s.center = center;
    s.radius = radius;
    shapes_.push_back(s);
}

void UiDrawing::ring(glm::vec2 center, float radius, float width, glm::vec4 color) {
    Shape s;
    s.kind = ShapeKind::Ring;
    s.color = color;
    s.center = center;
    s.radius = radius;
    s.width = width;
    shapes_.push_back(s);
}

void UiDrawing::text(std::string_view text, const UiRect& box, float size, glm::vec4 color) {
    if (text.empty()) return;
    Shape s;
    s.kind = ShapeKind::Text;
    s.color = color;
    s.first = static_cast<std::uint32_t>(texts_.size());
    // Counts bytes, not characters, so a multi-byte character adds more than one.
    s.count = static_cast<std::uint32_t>(text.size());
    s.box = box;
    s.fontSize = size;
    texts_.append(text);
    shapes_.push_back(s);
}

}  // namespace engine
