#pragma once
// What every gym station shares: its start button shows while the player stands in the trigger,
// and the station drives one exercise bool of the player's animator.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class FitnessStation : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> button1;  // the start button
    engine::Ref<engine::SceneObject> player;

    void onTriggerEnter(engine::Collider& other) override;
    // Any collider leaving hides the button, even with the player still inside: the next
    // player entry offers it again.
    void onTriggerExit(engine::Collider& other) override;

  protected:
    static void show(const engine::Ref<engine::SceneObject>& button, bool shown);
    void setExercise(const char* parameter, bool on);
    // The player's walking input, switched off while an exercise holds the player on its spot.
    void setWalking(bool on);

    template <class T>
    static void reflectStation(engine::TypeBuilder<T>& b) {
        b.field("button1", &FitnessStation::button1).field("player", &FitnessStation::player);
    }
};

}  // namespace game
