#pragma once
// The play window's frames drawn on the CPU into the window's pixel surface: the scene by the
// game's own rasterizer (at its 3D scale, stretched over the window when below 1), the UI's
// picture laid over it. For machines whose OpenGL is itself a software rasterizer. A frame is
// drawn by the drawing threads while the game goes on to the next, and shown once it is done.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "app/window/WindowFrame.h"
#include "engine/render/cpu/CpuSceneRenderer.h"
#include "engine/ui/imgui/UiPicture.h"

namespace engine {
class SdlWindow;
}

namespace app {

class CpuFrame : public WindowFrame {
  public:
    explicit CpuFrame(engine::SdlWindow& window);
    ~CpuFrame() override;

    void drawScene(const engine::RenderSystem& render, glm::ivec2 window, float scale) override;
    void clear(glm::ivec2 window) override;
    void drawUi(const ImDrawData& data, glm::ivec2 window) override;
    void layUi(glm::ivec2 window) override;
    void forgetUi() override;
    engine::Image read(glm::ivec2 window) override;
    void finish() override {}
    void show() override;

  private:
    // The frame to draw into: the surface's pixels where their bytes are in an order the
    // rasterizer writes, else a frame of its own that show() converts. False without a surface.
    bool frame(glm::ivec2 window);
    // Draws the scene set up by drawScene() if it is still to be drawn, with the UI over it when
    // `withUi`; with the scene drawn, lays the UI over it when `withUi`.
    void complete(bool withUi);
    void layUiOverFrame();
    // Waits for the frame being drawn, and shows it if show() asked for that.
    void settle();

    engine::SdlWindow& window_;
    engine::CpuSceneRenderer renderer_;
    // The UI's picture, two of them taken in turn: one is drawn into while a frame that lays the
    // other is still being drawn.
    engine::UiPicture ui_[2];
    int latest_ = 0;
    SDL_Surface* surface_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    int pitch_ = 0;
    engine::CpuRaster::Channels channels_;
    bool own_ = false;  // drawing into ownFrame_, not the surface
    std::vector<std::uint32_t> ownFrame_;
    glm::ivec2 windowSize_{0, 0};
    glm::ivec2 scene_{0, 0};  // the scene's size: the window's, or less below full scale
    bool pending_ = false;    // the scene is set up, not yet drawn
    bool toShow_ = false;     // show() came; the frame goes to the window once drawn
};

}  // namespace app
