#pragma once
// The town's minimap, north up, the player in the middle: the portals (objects named "Portal_..."
// that carry a portal or return portal) and the purchase counters marked on it, those farther than
// `range` at its rim. It shows in the town only. Its markers are the text widgets under `marks`,
// used in order; the ones left over hide.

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
        glm::vec2 at;  // from the middle, reference pixels, y down (north up)
    };
    // What the map marks now, in the order of the scene's objects.
    std::vector<Mark> marksNow() const;
    // A portal's marker: its level's name ("Portal_ToGym1" as "Gym", "Portal_City" as "City").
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
};

}  // namespace game
