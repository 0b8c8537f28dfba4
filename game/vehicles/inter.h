#pragma once
// Brings one copy of its template to a marker the first time the traffic player comes within
// 20 units of it, and never again.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class inter : public engine::Component {
  public:
    static constexpr float kSpawnDistance = 20;

    engine::Ref<engine::SceneObject> myRoot;
    bool aa = false;                      // master switch
    bool bb = true;                       // armed until the one copy is made
    engine::Ref<engine::SceneObject> qd;  // the marker

    void update() override;
    static void reflect(engine::TypeBuilder<inter>& b);
};

}  // namespace game
