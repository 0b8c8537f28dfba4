#include "app/window/CpuFrame.h"

#include <algorithm>

#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/cpu/TileWorkers.h"

namespace app {

CpuFrame::CpuFrame(engine::SdlWindow& window)
    : window_(window), renderer_(engine::TileWorkers::helpersForThisMachine()) {}

CpuFrame::~CpuFrame() {
    renderer_.wait();
}

bool CpuFrame::frame(glm::ivec2 window) {
    surface_ = window_.surface();
    pixels_ = nullptr;
    if (!surface_ || surface_->w < window.x || surface_->h < window.y) return false;
    const SDL_PixelFormat& f = *surface_->format;
    own_ = !(f.BytesPerPixel == 4 && f.Gshift == 8 &&
             ((f.Rshift == 0 && f.Bshift == 16) || (f.Rshift == 16 && f.Bshift == 0)));
    if (own_) {
        ownFrame_.resize(static_cast<std::size_t>(window.x) * window.y);
        pixels_ = ownFrame_.data();
        pitch_ = window.x;
        channels_ = {0, 8, 16};
    } else {
        pixels_ = static_cast<std::uint32_t*>(surface_->pixels);
        pitch_ = surface_->pitch / 4;
        channels_ = {f.Rshift, 8, f.Bshift};
    }
    return true;
}

void CpuFrame::settle() {
    renderer_.wait();
    if (!toShow_) return;
    toShow_ = false;
    if (own_ && surface_ && pixels_) {
        SDL_ConvertPixels(surface_->w, surface_->h, SDL_PIXELFORMAT_RGBA32, pixels_, pitch_ * 4,
                          surface_->format->format, surface_->pixels, surface_->pitch);
    }
    window_.swap();
}

void CpuFrame::drawScene(const engine::RenderSystem& render, glm::ivec2 window, float scale) {
    // Set up while the frame before is still drawing: the surface is taken again once it is done.
    pending_ = false;
    if (!surface_ && !frame(window)) return;  // the first frame: the surface says how pixels are laid out
    windowSize_ = window;
    scene_ = engine::CpuSceneRenderer::sceneSize(window, scale);
    if (const engine::Camera* camera = render.activeCamera()) {
        const engine::CameraView view(*camera, static_cast<float>(scene_.x) / static_cast<float>(scene_.y));
        renderer_.prepare(scene_, view, render.sceneItems(), render.settings().shadows, channels_);
        // Drawn when the UI is known, so that each tile takes the UI over it while in the cache.
        pending_ = true;
    } else {
        clear(window);
    }
}

void CpuFrame::complete(bool withUi) {
    settle();
    if (!frame(windowSize_)) {
        pending_ = false;
        return;
    }
    if (!pending_) {
        if (withUi) layUiOverFrame();
        return;
    }
    pending_ = false;
    // A scene below full scale is stretched over the window tile by tile as they are drawn.
    const glm::ivec2 stretchTo = scene_ != windowSize_ ? windowSize_ : glm::ivec2(0);
    const engine::UiPicture& ui = ui_[latest_];
    if (!withUi || !ui.shows(windowSize_)) {
        renderer_.start(pixels_, pitch_, nullptr, stretchTo);
        return;
    }
    const engine::CpuRaster::Channels ch = channels_;
    renderer_.start(
        pixels_, pitch_,
        [&ui, ch](std::uint32_t* tile, int pitch, int left, int top, int right, int bottom) {
            ui.layOver(tile, pitch, ch.red, ch.blue, {left, top, right, bottom});
        },
        stretchTo);
}

void CpuFrame::layUiOverFrame() {
    const engine::UiPicture& ui = ui_[latest_];
    if (pixels_ && ui.shows(windowSize_)) {
        ui.layOver(pixels_, pitch_, channels_.red, channels_.blue, {0, 0, windowSize_.x, windowSize_.y});
    }
}

void CpuFrame::clear(glm::ivec2 window) {
    pending_ = false;
    settle();
    windowSize_ = window;
    if (frame(window)) renderer_.clear(window, channels_, pixels_, pitch_);
}

void CpuFrame::drawUi(const ImDrawData& data, glm::ivec2 window) {
    // Into the other picture: the frame before may still be reading the latest. Each picture
    // draws afresh what changed since it was last drawn into.
    latest_ = 1 - latest_;
    ui_[latest_].update(data, window);
    complete(true);
}

void CpuFrame::layUi(glm::ivec2) {
    complete(true);
}

void CpuFrame::forgetUi() {
    renderer_.wait();
    for (engine::UiPicture& ui : ui_) ui.clear();
}

void CpuFrame::show() {
    if (pending_) complete(false);
    // Shown once drawn, when the next frame needs the surface: meanwhile the game goes on.
    toShow_ = true;
}

engine::Image CpuFrame::read(glm::ivec2 window) {
    if (pending_) complete(false);
    renderer_.wait();
    engine::Image image(window.x, window.y);
    if (!pixels_) return image;
    std::uint8_t* out = image.data();
    for (int y = 0; y < window.y; ++y) {
        const std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
        for (int x = 0; x < window.x; ++x, out += 4) {
            const std::uint32_t p = row[x];
            out[0] = static_cast<std::uint8_t>(p >> channels_.red);
            out[1] = static_cast<std::uint8_t>(p >> 8);
            out[2] = static_cast<std::uint8_t>(p >> channels_.blue);
            out[3] = 255;
        }
    }
    return image;
}

}  // namespace app
