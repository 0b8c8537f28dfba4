#pragma once
// The frames of a run without a window, for its captures: the scene by the CPU frame's rasterizer
// (CpuSceneRenderer) and the UI by ImGui (ImGuiUi, UiPicture), as the window's CPU frame draws them,
// but on the calling thread alone. The window's own overlays for a person at it (the test ads' cards,
// which count the wall clock, and the share notice) are not drawn: headless runs are reproducible.

#include <cstdint>
#include <vector>

#include "engine/render/FrameDrawer.h"
#include "engine/render/cpu/CpuSceneRenderer.h"
#include "engine/ui/imgui/ImGuiUi.h"
#include "engine/ui/imgui/UiPicture.h"

namespace engine {
class Log;
}

namespace app {

class HeadlessFrame : public engine::FrameDrawer {
  public:
    // The UI's notes (a missing font) go to `log`, which must outlive the drawer.
    explicit HeadlessFrame(engine::Log& log);

    engine::Image draw(engine::World& world, const engine::RenderSystem& render) override;

  private:
    void drawUi(engine::World& world, glm::ivec2 screen);

    engine::CpuSceneRenderer scene_;
    engine::ImGuiUi ui_;
    engine::UiPicture picture_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace app
