#pragma once
// A return portal: when the watched object walks in, shows an ad and loads `scene`, leaving the
// save system's re-entry point for the town to use.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class LoadCity : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> tuft;
    std::string scene;

    void onTriggerEnter(engine::Collider& other) override;
    static void reflect(engine::TypeBuilder<LoadCity>& b);
};

}  // namespace game
