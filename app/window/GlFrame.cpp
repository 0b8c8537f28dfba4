/*
 * Passes each step of a window frame to the OpenGL renderer, the scene target or the UI layer. A
 * scene is drawn between the target's begin() and finish(), the UI goes over it, and show() swaps
 * the window.
 */
#include "app/window/GlFrame.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderSystem.h"

namespace app {

GlFrame::GlFrame(engine::SdlWindow& window)
    : window_(window), renderer_(window.gles()), uiLayer_(window.gles()) {}

void GlFrame::drawScene(const engine::RenderSystem& render, glm::ivec2 window, float scale) {
    const glm::ivec2 size = sceneTarget_.begin(window, scale);
    if (const engine::Camera* camera = render.activeCamera()) {
        // The aspect ratio comes from the size begin() returned, which the scene is drawn at, not
        // from the window's.
        const engine::CameraView view(*camera, static_cast<float>(size.x) / static_cast<float>(size.y));
        renderer_.drawScene(size, view, render.sceneItems(), render.settings().shadows);
    } else {
        renderer_.clear(size);
    }
    sceneTarget_.finish(window);
}

void GlFrame::clear(glm::ivec2 window) {
    renderer_.clear(window);
}

void GlFrame::drawUi(const ImDrawData& data, glm::ivec2 window) {
    uiLayer_.draw(data, window);
}

void GlFrame::layUi(glm::ivec2 window) {
    uiLayer_.composite(window);
}

void GlFrame::forgetUi() {
    uiLayer_.clear();
}

engine::Image GlFrame::read(glm::ivec2 window) {
    return engine::GlRenderer::readPixels(window);
}

void GlFrame::finish() {
    // Blocks until OpenGL has completed the commands issued so far, so a following swap can be
    // timed apart from them.
    glFinish();
}

void GlFrame::show() {
    window_.swap();
}

}  // namespace app
