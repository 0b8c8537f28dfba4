#pragma once
// The inspector's tree: the loaded scenes (and the objects kept across loads) with their objects
// as a tree, each row the object's name, its tag, and greyed while it is not active; or, with a
// search, the objects whose name holds the search, as a flat list of their paths. A row clicked is
// the selection.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace app {

class ObjectTree {
  public:
    // Draws into the ImGui window being built; `selected` is what the inspector shows, and what a
    // click chooses.
    void draw(engine::World& world, engine::Ref<engine::SceneObject>& selected);
    // The next draw opens the rows down to the selection and shows it (after a pick in the view).
    void reveal() { reveal_ = true; }

    // Whether `name` holds `search`, whatever the case; an empty search matches every name.
    static bool matches(const std::string& name, const std::string& search);

  private:
    void drawScene(engine::World& world, engine::Scene& scene, engine::Ref<engine::SceneObject>& selected);
    void drawObject(engine::SceneObject& object, engine::Ref<engine::SceneObject>& selected);
    void drawFound(engine::World& world, engine::Ref<engine::SceneObject>& selected);

    std::string search_;
    bool reveal_ = false;
};

}  // namespace app
