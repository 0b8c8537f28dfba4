#pragma once
// Opens and closes the settings panel. Its opening button shows while the canvas it belongs with
// is shown (the pause canvas, the menu) and the panel is closed; the panel closes by itself when that
// canvas goes (the game continues, the scene changes).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class SettingsPanel : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> panel;     // the settings canvas
    engine::Ref<engine::SceneObject> opener;    // holds the button that opens it
    engine::Ref<engine::SceneObject> showWith;  // the canvas the opener belongs with

    void Open();
    void Close();

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<SettingsPanel>& b);

  private:
    void setActive(engine::Ref<engine::SceneObject>& o, bool on);
};

}  // namespace game
