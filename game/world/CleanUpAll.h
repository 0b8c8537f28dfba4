#pragma once
// Runs the furnishing package's cleanup on every interior display of the loaded scenes.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class CleanUpAll : public engine::Component {
  public:
    void onEnable() override {}
    void CleanupScene();
    static void reflect(engine::TypeBuilder<CleanUpAll>& b);
};

}  // namespace game
