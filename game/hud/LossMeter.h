#pragma once
// The loss zone's warning display: a bar that fills and a line that counts down as the zone's
// time runs towards the limit. It reads the zone; it changes nothing of the game.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/pause/Wasted.h"

namespace engine {
class Panel;
class Text;
}  // namespace engine

namespace game {

class LossMeter : public engine::Component {
  public:
    engine::Ref<Wasted> zone;
    engine::Ref<engine::SceneObject> bar;    // a panel whose width grows with the time spent
    engine::Ref<engine::SceneObject> label;  // a text with the seconds left
    float fullWidth = 400;                   // the bar's width at the limit

    // After the zone's update, so that the display shows this frame's count.
    void lateUpdate() override;
    static void reflect(engine::TypeBuilder<LossMeter>& b);
};

}  // namespace game
