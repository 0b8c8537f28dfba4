#pragma once
// The root of a tree of UI widgets; canvases draw in order of `sortOrder`.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Canvas : public Component {
  public:
    int sortOrder = 0;
    static void reflect(TypeBuilder<Canvas>& b) { b.field("sortOrder", &Canvas::sortOrder); }

    // An enabled canvas is on the world's list of canvases, which the layout reads every frame.
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
