#pragma once
// A portal: when the one watched object (`tuft`) walks in, shows an ad, records where the player is
// to reappear in the town, and loads `level`.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class LoadHomeScene : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> tuft;
    std::string level;

    void onTriggerEnter(engine::Collider& other) override;
    static void reflect(engine::TypeBuilder<LoadHomeScene>& b);
};

}  // namespace game
