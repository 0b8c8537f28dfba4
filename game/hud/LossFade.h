#pragma once
// The loss screen's way in: when its panel comes on (this component sits on an object under it), the shade
// darkens the frozen town from a red flash, "Wasted" slams down from twice its size, and the panel's other
// texts fade in after it. The buttons stand as they are, pressable from the first frame. It runs on unscaled
// time, since the game's time stands at 0 behind the screen, and it changes only how the panel's widgets
// look.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Panel;
class Text;
class UiWidget;
}  // namespace engine

namespace game {

class LossFade : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> panel;  // the loss panel, whose widgets fade in
    engine::Ref<engine::Panel> shade;        // its panel over the whole screen
    engine::Ref<engine::Text> title;
    float seconds = 0.9f;  // from the loss to the whole panel shown

    // How far in the way in is, from 0 at the loss to 1.
    float progress() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    static void reflect(engine::TypeBuilder<LossFade>& b);

  private:
    struct Look {
        engine::Ref<engine::UiWidget> widget;
        glm::vec3 color;
        float alpha;
        int fontSize;
    };
    void remember();
    void show(float t);
    void restore();

    std::vector<Look> looks_;  // the shade and the texts under the panel, as the scene has them
    bool remembered_ = false;
    float elapsed_ = 0;
};

}  // namespace game
