#pragma once
// The root of a tree of UI widgets; canvases draw in order of `sortOrder`. A modal canvas (a screen
// that takes the player's whole attention) hides the canvases drawn before it while it is shown.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Canvas : public Component {
  public:
    int sortOrder = 0;
    bool modal = false;
    static void reflect(TypeBuilder<Canvas>& b) {
        b.field("sortOrder", &Canvas::sortOrder).field("modal", &Canvas::modal);
    }

    // An enabled canvas is on the world's list of canvases, which the layout reads every frame.
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
