#include "app/draw/HeadlessFrame.h"

#include <cstring>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {
// Bytes in memory as an Image holds them: red, green, blue, then the opaque fourth.
constexpr engine::CpuRaster::Channels kRgba{0, 8, 16};
}  // namespace

HeadlessFrame::HeadlessFrame(engine::Log& log) : scene_(0), ui_(log) {}

void HeadlessFrame::drawUi(engine::World& world, glm::ivec2 screen) {
    // As the window draws it for a script: no pointer over it, and its buttons take no presses (a
    // script presses them through the UI service).
    ui_.beginFrame(screen, 1.0f / 60.0f, nullptr);
    if (auto* ui = world.services().find<engine::UiSystem>()) {
        // Names in the world under the widgets, the other labels over them.
        ui_.drawLabels(*ui, true);
        ui_.drawWidgets(world, *ui, false);
        ui_.drawLabels(*ui, false);
    }
    if (const auto* input = world.services().find<engine::Input>()) ui_.drawSticks(*input);
    ui_.endFrame();
    if (const ImDrawData* data = ui_.drawData()) picture_.update(*data, screen);
}

engine::Image HeadlessFrame::draw(engine::World& world, const engine::RenderSystem& render) {
    const glm::ivec2 screen{render.screenWidth(), render.screenHeight()};
    pixels_.resize(static_cast<std::size_t>(screen.x) * screen.y);
    drawUi(world, screen);
    const bool ui = picture_.shows(screen);
    if (const engine::Camera* camera = render.activeCamera()) {
        const glm::ivec2 size = engine::CpuSceneRenderer::sceneSize(screen, render.drawnScale());
        const engine::CameraView view(*camera, static_cast<float>(size.x) / static_cast<float>(size.y));
        scene_.prepare(size, view, render.sceneItems(), render.settings().shadows, kRgba);
        engine::CpuRaster::Overlay overlay;
        if (ui) {
            overlay = [this](std::uint32_t* tile, int pitch, int left, int top, int right, int bottom) {
                picture_.layOver(tile, pitch, kRgba.red, kRgba.blue, {left, top, right, bottom});
            };
        }
        scene_.start(pixels_.data(), screen.x, std::move(overlay), size != screen ? screen : glm::ivec2(0));
        scene_.wait();
    } else {
        scene_.clear(screen, kRgba, pixels_.data(), screen.x);
        if (ui) picture_.layOver(pixels_.data(), screen.x, kRgba.red, kRgba.blue, {0, 0, screen.x, screen.y});
    }
    engine::Image image(screen.x, screen.y);
    std::memcpy(image.data(), pixels_.data(), pixels_.size() * sizeof(std::uint32_t));
    return image;
}

}  // namespace app
