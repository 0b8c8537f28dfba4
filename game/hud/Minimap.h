#pragma once
// The town's map. The minimap in its corner turns with the player's view, the player in the middle
// heading up: it draws the streets, blocks, water and parks around, and as icons the portals (objects
// named "Portal_..." that carry a portal or return portal, labelled by their door's sign), the
// purchase counters (by their place: Dealer, Ship), the vehicles and the money; portals and counters
// out of its reach sit on its edge, the labels of portals and counters never overlap, and the same
// words close together are one label. A key (M) opens the full map of the whole town, north up, with every
// label that finds room, and closes it again. It shows in the town only.
//
// What stands still (the ground, from the scene's shapes and lane graphs) is worked out as a level
// or area loads; each frame draws only the turn and what moves, into each map's UiDrawing, whose
// place on the screen (and colour, the land's) is the map's.

#include <cstdint>
#include <glm/ext/vector_int2.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"
#include "game/hud/MapPainter.h"
#include "game/hud/MapScenery.h"

namespace engine {
class UiDrawing;
}

namespace game {

class Minimap : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> map;          // the minimap's canvas: shown in the town
    engine::Ref<engine::SceneObject> drawing;      // its UiDrawing, whose place is the minimap's
    engine::Ref<engine::SceneObject> fullMap;      // the full map's canvas: shown while opened
    engine::Ref<engine::SceneObject> fullDrawing;  // its UiDrawing
    engine::Ref<engine::SceneObject> player;       // the middle of the minimap
    std::string scene = "City";
    std::string key = "m";  // opens and closes the full map
    float range = 150;      // world units from the minimap's middle to its side
    // Seconds (of real time) a map's picture stays before the next is drawn: a turning minimap is
    // drawn 20 times a second, not every frame.
    float repaintEvery = 0.05f;

    enum class MarkKind : std::uint8_t { Portal, Counter, Vehicle, Traffic, Money };
    struct Mark {
        MarkKind kind = MarkKind::Portal;
        std::string text;  // the label; empty for none
        glm::vec3 position{0};
        float heading = 0;  // degrees about the vertical, 0 north
        glm::vec3 color{1};
        glm::vec2 size{0};  // a vehicle's length and width
    };
    // What the maps mark now, in the order of the scene's objects.
    std::vector<Mark> marksNow() const;
    // A portal's marker: its level's name ("Portal_ToGym1" as "Gym", "Portal_City" as "City").
    static std::string portalText(const std::string& objectName);
    // The heading the minimap turns to: the way the active camera looks, else the player's.
    float viewHeading() const;
    bool fullMapOpen() const { return fullOpen_; }
    // The boxes of the labels each map drew last (for checks); none for those left out.
    const std::vector<std::optional<engine::UiRect>>& miniLabels() const { return miniLabels_; }
    const std::vector<std::optional<engine::UiRect>>& fullLabels() const { return fullLabels_; }
    const MapScenery& scenery() const { return scenery_; }

    void lateUpdate() override;
    static void reflect(engine::TypeBuilder<Minimap>& b);

  private:
    struct Marked {
        const engine::SceneObject* object;
        MarkKind kind;
    };
    // The objects the maps mark, in the order of the scene's objects: found in the world's lists
    // of portals, counters, vehicles and pickups, not by a look through every object.
    std::vector<Marked> findMarked() const;
    // Works out the ground again when the loaded scenes have changed since it last was.
    void refreshScenery();
    // The drawing on `holder` and its rectangle on the screen; null without one.
    engine::UiDrawing* drawingOn(engine::SceneObject* holder, engine::UiRect& rect) const;
    void drawMinimap(const std::vector<Mark>& marks);
    void drawFullMap(const std::vector<Mark>& marks);
    float unit() const;

    MapScenery scenery_;
    std::vector<std::uint32_t> scenes_;  // the handles of the scenes it was worked out for
    bool sceneryMade_ = false;
    bool fullOpen_ = false;
    // What the last picture was drawn for.
    float paintedAt_ = -1e9f;
    bool paintedFull_ = false;
    glm::ivec2 paintedScreen_{0, 0};
    MapPainter painter_;
    std::vector<std::optional<engine::UiRect>> miniLabels_, fullLabels_;
};

}  // namespace game
