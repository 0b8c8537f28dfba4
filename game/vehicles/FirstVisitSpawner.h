#pragma once
// Brings one copy of its template to a marker the first time the traffic player comes within
// 20 units of it, and never again. Stored in scenes as `inter`, its fields as `aa`, `bb`, `qd`.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class FirstVisitSpawner : public engine::Component {
  public:
    static constexpr float kSpawnDistance = 20;

    engine::Ref<engine::SceneObject> prototype;  // what is copied
    bool enabled = false;                        // master switch
    bool armed = true;                           // until the one copy is made
    engine::Ref<engine::SceneObject> marker;     // where the copy is put

    void update() override;
    static void reflect(engine::TypeBuilder<FirstVisitSpawner>& b);
};

}  // namespace game
