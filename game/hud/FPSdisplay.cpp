#include "game/hud/FPSdisplay.h"

#include <limits>

#include "engine/core/NumberFormat.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/settings/Settings.h"

namespace game {

void FPSdisplay::update() {
    deltaTime += (world().time().deltaTime() - deltaTime) * 0.1f;
}

engine::GuiLabel FPSdisplay::labelFor(float smoothedFrameTime, int w, int h) {
    engine::GuiLabel label;
    label.x = 0;
    label.y = 0;
    label.w = static_cast<float>(w);
    label.h = static_cast<float>(h * 2 / 100);
    label.style.alignment = "upper-left";
    label.style.fontSize = h * 5 / 100;  // five hundredths of the screen, larger than the rectangle
    label.style.color = {0.0f, 0.0f, 0.5f, 1.0f};
    const float msec = smoothedFrameTime * 1000.0f;
    // A frame time of 0 (time frozen from the start) reads as an infinite rate.
    const float fps =
        smoothedFrameTime != 0 ? 1.0f / smoothedFrameTime : std::numeric_limits<float>::infinity();
    label.text = engine::NumberFormat::frameRate(msec, fps);
    return label;
}

void FPSdisplay::onGUI() {
    // The player can switch the overlay off in the settings.
    if (const auto* settings = findService<Settings>(); settings && !settings->showFps()) return;
    const auto& render = service<engine::RenderSystem>();
    service<engine::UiSystem>().label(labelFor(deltaTime, render.screenWidth(), render.screenHeight()));
}

}  // namespace game
