#pragma once
// The town's minimap, north up, the player in the middle: the portals (objects named "Portal_..."
// that carry a portal or return portal, by their door's sign) and the purchase counters (the
// dealer's, the ship's) marked on it, those farther than `range` at its rim. Every marker lies
// wholly inside the map, as wide as its words, and clear of the others: one that would lie over
// another moves a line or two up or down, or aside; where there is no room (or the names are the
// same) the two are one marker. It shows in the town only. Its markers are the text widgets under
// `marks`, used in order; the ones left over hide.

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class Minimap : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> map;     // shown in the town, hidden elsewhere
    engine::Ref<engine::SceneObject> marks;   // its children's text widgets are the markers
    engine::Ref<engine::SceneObject> player;  // the middle of the map
    std::string scene = "City";
    float range = 250;            // world units from the middle to the rim
    glm::vec2 center{-110, 240};  // the middle, in reference pixels from the top-right
    float radius = 80;            // reference pixels from the middle to the rim

    struct Mark {
        std::string text;
        glm::vec2 at;    // its middle, from the map's middle, reference pixels, y down (north up)
        glm::vec2 size;  // reference pixels
    };
    // What the map marks now, in the order of the scene's objects.
    std::vector<Mark> marksNow() const;
    // A portal's marker without a sign: its level's name ("Portal_ToGym1" as "Gym").
    static std::string portalText(const std::string& objectName);

    void lateUpdate() override;
    static void reflect(engine::TypeBuilder<Minimap>& b);

  private:
    struct Marked {
        const engine::SceneObject* object;
        std::string text;
    };
    // The objects the map marks, with their text, in the order of the scene's objects: found in
    // the world's lists of portals and counters, not by a look through every object.
    std::vector<Marked> findMarked() const;
    // A marker's size for its words, in the markers' font.
    glm::vec2 markSize(const std::string& text) const;
};

}  // namespace game
