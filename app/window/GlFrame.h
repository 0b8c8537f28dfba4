#pragma once
// The play window's frames through OpenGL: the scene at its 3D scale, the UI layer over it. Needs
// the window's context to be current.

#include "app/window/WindowFrame.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlSceneTarget.h"
#include "engine/render/gl/GlUiLayer.h"

namespace app {

class GlFrame : public WindowFrame {
  public:
    explicit GlFrame(engine::SdlWindow& window);

    void drawScene(const engine::RenderSystem& render, glm::ivec2 window, float scale) override;
    void clear(glm::ivec2 window) override;
    void drawUi(const ImDrawData& data, glm::ivec2 window) override;
    void layUi(glm::ivec2 window) override;
    void forgetUi() override;
    engine::Image read(glm::ivec2 window) override;
    void finish() override;
    void show() override;

  private:
    engine::SdlWindow& window_;
    engine::GlRenderer renderer_;
    engine::GlSceneTarget sceneTarget_;
    engine::GlUiLayer uiLayer_;
};

}  // namespace app
