#pragma once
// A frame drawer for tests of what captures are for (when they are written, where, how large), not
// of what they show: each frame is the screen's size in one colour, and the drawer counts its frames.

#include <memory>

#include "engine/render/FrameDrawer.h"
#include "engine/render/RenderSystem.h"

namespace tests {

class PlainFrames : public engine::FrameDrawer {
  public:
    static constexpr engine::Image::Pixel kColour{153, 191, 230, 255};

    explicit PlainFrames(int* drawn = nullptr) : drawn_(drawn) {}
    engine::Image draw(engine::World&, const engine::RenderSystem& render) override {
        if (drawn_) ++*drawn_;
        return engine::Image(render.screenWidth(), render.screenHeight(), kColour);
    }
    // Makes `render` draw its captures so; `drawn`, when given, counts the frames drawn.
    static void use(engine::RenderSystem& render, int* drawn = nullptr) {
        render.setFrameDrawer([drawn] { return std::make_unique<PlainFrames>(drawn); });
    }

  private:
    int* drawn_;
};

}  // namespace tests
