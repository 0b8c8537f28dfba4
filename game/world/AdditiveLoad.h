#pragma once
// A streaming zone: while a "Target" object is inside, its area scene is loaded additively into the
// level; when it leaves, the area is unloaded in the next update ("Airport" stays once loaded).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class AdditiveLoad : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> Target;  // declared for the scene; the zone tests the tag
    std::string OpenScene;

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    static void reflect(engine::TypeBuilder<AdditiveLoad>& b);

    bool isLoaded() const { return loaded; }
    const std::vector<std::string>& pendingUnloads() const { return scenesToUnload; }

  private:
    bool loaded = false;
    std::vector<std::string> scenesToUnload;
};

}  // namespace game
