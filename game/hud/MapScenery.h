#pragma once
// What the town's map shows of what stands still, worked out once as a level loads: the ground's
// surfaces (water, sand, parks, paving, streets) and the blocks that stand on it, as polygons on
// the ground (x east, y north) in the order they are drawn: surfaces from the lowest up, so that a
// street lies over the ground it crosses, then the blocks. It is made from the scene's standing
// shapes and from the streets of the lane graphs that cars follow.
//
// A shape's kind comes from its form and colour: a flat shape of some size is a surface, of the
// kind its colour says (blue water, sandy sand, green park, dark grey street, else paving), unless
// it lies high above the ground below it (a flat roof), which makes it a block, as is anything that
// stands taller than a person and is wider than a wall. Small things (kerbs, markings, lamps,
// benches, trees) and tilted ones are left out.

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace engine {
struct DrawItem;
}

namespace game {

enum class MapKind : std::uint8_t { Water, Sand, Park, Paving, Street, Block };

class MapScenery {
  public:
    static constexpr int kMostCorners = 8;
    struct Area {
        MapKind kind = MapKind::Paving;
        int count = 0;  // corners used, in order around the area
        std::array<glm::vec2, kMostCorners> corners{};
        glm::vec2 low{0}, high{0};  // the corners' bounds
        float top = 0;              // the height of its top
        bool raised = false;        // a flat shape above the ground: a surface only on the ground
    };

    void clear();
    // A shape that stands still; one that is no surface or block adds nothing.
    void addShape(const engine::DrawItem& shape);
    // A street along one of a lane graph's links, `width` across, its top at `top`.
    void addStreet(glm::vec2 from, glm::vec2 to, float width, float top);
    // Sorts what was added into drawing order; call once all is added.
    void finish();

    const std::vector<Area>& areas() const { return areas_; }
    // The bounds of the town itself: its streets and blocks, not the sea and fields around it.
    // Both zero when there are none.
    glm::vec2 townLow() const { return townLow_; }
    glm::vec2 townHigh() const { return townHigh_; }

    // The kind of surface a colour paints: none for the light markings on streets.
    static std::optional<MapKind> surfaceOf(glm::vec3 color);

  private:
    void add(Area area);

    std::vector<Area> areas_;
    glm::vec2 townLow_{0}, townHigh_{0};
};

}  // namespace game
