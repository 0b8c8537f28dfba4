#pragma once
// Draws a map into a UiDrawing through a MapView, in the map's own colours: the ground that a
// MapScenery holds, then icons (money, vehicles, counters, portals, the player), the north mark,
// and last the labels, kept apart by MapLabels and clear of the icons. Icons keep one size on the
// screen whatever the map's scale; `unit` is the pixels of one reference pixel (the UI's scale).
// A painter is kept from frame to frame so that what it keeps for labels stays allocated.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/ui/UiRect.h"
#include "game/hud/MapLabels.h"
#include "game/hud/MapView.h"

namespace engine {
class UiDrawing;
}

namespace game {

class MapScenery;

class MapPainter {
  public:
    // Clears the drawing and starts a picture of it through `view`.
    void begin(engine::UiDrawing& drawing, const MapView& view, float unit);
    // Lays the ground.
    void ground(const MapScenery& scenery);
    void money(glm::vec2 ground);
    // A vehicle seen from above, `size` its length and width in world units, no smaller than an
    // icon; traffic shows smaller and grey.
    void vehicle(glm::vec2 ground, float heading, glm::vec2 size, glm::vec3 color, bool traffic);
    // Counters and portals at a screen point (the caller pins those out of reach to the edge).
    void counter(glm::vec2 screen);
    void portal(glm::vec2 screen);
    // The player's arrow at a screen point, pointing along `heading`.
    void player(glm::vec2 screen, float heading);
    // The north mark on the edge, where north lies; returns the box it takes.
    engine::UiRect north();
    // A line of text inside the map's rectangle, e.g. a hint of the key that opens the full map.
    void note(std::string_view text, const engine::UiRect& box, float fontSize);

    // A label for the icon at `screen`, of half size `clearance`; kept until labels().
    void label(glm::vec2 screen, float clearance, std::string_view text);
    // Places and draws the labels asked for, in the order asked for; returns their boxes (for
    // checks), none for those left out.
    const std::vector<std::optional<engine::UiRect>>& labels(float fontSize);

    float iconRadius() const { return 6 * unit_; }

  private:
    void keepClear(glm::vec2 at, float half);
    void quad(glm::vec2 middle, glm::vec2 along, glm::vec2 side, glm::vec4 color, bool smooth = true);
    void box(const engine::UiRect& box, glm::vec4 color);

    engine::UiDrawing* drawing_ = nullptr;
    MapView view_{{}, {0, 0}, 0, 1};
    float unit_ = 1;
    std::vector<MapLabels::Wanted> wanted_;
    std::vector<engine::UiRect> clear_;
    std::vector<std::optional<engine::UiRect>> placed_;
};

}  // namespace game
