#pragma once
// The frame-rate overlay: the smoothed frame time and rate, in the top-left corner, while active
// and not switched off in the settings.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/GuiLabel.h"

namespace game {

class FPSdisplay : public engine::Component {
  public:
    float deltaTime = 0;  // seconds; each frame moves it a tenth of the way to the frame time

    // The label for a screen of this size; the style is made anew for each label.
    static engine::GuiLabel labelFor(float smoothedFrameTime, int screenWidth, int screenHeight);

    void update() override;
    void onGUI() override;
    static void reflect(engine::TypeBuilder<FPSdisplay>& b) { b.field("deltaTime", &FPSdisplay::deltaTime); }
};

}  // namespace game
