#pragma once
// The loss zone: while a "Target" object is inside, a warning shows and a count of game time runs;
// past 12 s the game is lost: an ad, the sound and gameplay panels off, the loss panel on, time
// frozen. The loss panel's buttons start a new game or go to the menu. The listener volume is left
// as it is.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class Wasted : public engine::Component {
  public:
    // Seconds inside that still do not lose; the first frame above it does.
    static constexpr float kLimit = 12.0f;

    engine::Ref<engine::SceneObject> losspanel;
    float time = 0;
    std::int32_t bul = 0;
    engine::Ref<engine::SceneObject> slider;  // the warning display
    engine::Ref<engine::SceneObject> Audio;
    engine::Ref<engine::SceneObject> Panels;

    void NewGame();
    void Menu();

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    static void reflect(engine::TypeBuilder<Wasted>& b);
};

}  // namespace game
