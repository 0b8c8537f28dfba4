#pragma once
// A widget that the game draws itself, as shapes in screen pixels: convex polygons, discs, rings
// and texts fitted to their boxes, clipped to the widget's rectangle and drawn in the order given.
// For pictures of many small pieces (a map) that the window's UI and the headless frame both draw.
// The widget's colour fills its rectangle under the shapes (an alpha of 0 leaves it clear). The
// shapes stay as they are until the game draws them anew.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiRect.h"
#include "engine/ui/UiWidget.h"

namespace engine {

class UiDrawing : public UiWidget {
  public:
    enum class ShapeKind : std::uint8_t { Polygon, Disc, Ring, Text };
    struct Shape {
        ShapeKind kind = ShapeKind::Polygon;
        glm::vec4 color{1};
        std::uint32_t first = 0, count = 0;  // a polygon's corners, or a text's characters
        glm::vec2 center{0};                 // a disc or ring
        float radius = 0;
        float width = 0;  // a ring's line
        UiRect box;       // a text's
        float fontSize = 0;
        bool smooth = true;  // a polygon's or disc's edge smoothed in the window (dearer to draw)
    };

    // Forgets every shape; what is kept for them stays allocated for the next drawing.
    void clear();
    // A convex polygon, its corners in either order; fewer than three draw nothing. Many polygons
    // that meet one another (a map's ground) draw much quicker without smoothed edges.
    void polygon(std::span<const glm::vec2> corners, glm::vec4 color, bool smooth = true);
    void disc(glm::vec2 center, float radius, glm::vec4 color, bool smooth = true);
    void ring(glm::vec2 center, float radius, float width, glm::vec4 color);
    // One line of text of `size` pixels in the middle of `box`, made smaller when it is wider, so
    // that it never reaches out of the box in either renderer's font.
    void text(std::string_view text, const UiRect& box, float size, glm::vec4 color);

    const std::vector<Shape>& shapes() const { return shapes_; }
    std::span<const glm::vec2> corners(const Shape& polygon) const {
        return std::span<const glm::vec2>(corners_).subspan(polygon.first, polygon.count);
    }
    std::string_view text(const Shape& text) const {
        return std::string_view(texts_).substr(text.first, text.count);
    }

    static void reflect(TypeBuilder<UiDrawing>& b) { reflectWidget(b); }

  private:
    std::vector<Shape> shapes_;
    std::vector<glm::vec2> corners_;
    std::string texts_;
};

}  // namespace engine
