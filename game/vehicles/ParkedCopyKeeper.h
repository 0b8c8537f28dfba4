#pragma once
// Keeps a copy of a parked vehicle at a fixed place while the traffic player is within 30 units,
// and removes it beyond them; while its body is on screen, it neither removes nor re-creates.
// Stored in scenes as `Destry2`, the copy as `ob` and whether it is removed as `ind`.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ShapeRenderer.h"

namespace game {

class ParkedCopyKeeper : public engine::Component {
  public:
    static constexpr float kClearDistance = 30;

    float clearDistance = kClearDistance;        // not set in the scene
    engine::Ref<engine::SceneObject> prototype;  // the template: place of re-creation
    engine::Ref<engine::ShapeRenderer> body;     // while drawn, the copy stays as it is
    engine::Ref<engine::SceneObject> copy;       // the live copy
    int removed = 0;                             // 0: a copy exists, 1: removed

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<ParkedCopyKeeper>& b);

  private:
    bool bodyOnScreen() const;
};

}  // namespace game
