#pragma once
// Keeps one copy of a vehicle or person alive near the traffic player: removes it past
// `clearDistance`, remembering where it stood, and brings it back there (1 unit higher) once the
// player returns, keeping the traffic package's live counts in step. A vehicle brought back falls
// that unit onto its wheels and rests.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class MotoDest : public engine::Component {
  public:
    float clearDistance = 200;
    engine::Ref<engine::SceneObject> prototype;  // the template; holds the remembered place
    int removed = 0;                             // 0: a copy exists, 1: removed
    engine::Ref<engine::SceneObject> copy;       // the live copy
    engine::Ref<engine::SceneObject> marker;     // follows the copy
    bool human = false;
    bool vehicle = false;

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<MotoDest>& b);

  private:
    void remove();
    void recreate();
    void countCopy(int delta) const;
};

}  // namespace game
