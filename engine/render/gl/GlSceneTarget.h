#pragma once
// Where the 3D scene is drawn when the resolution scale is below one: an offscreen colour and
// depth buffer of the scaled size, stretched over the window afterwards. At full scale the scene
// goes straight into the window's frame buffer and this costs nothing.

#include "engine/render/gl/GlApi.h"

#include <glm/vec2.hpp>

namespace engine {

class GlSceneTarget {
  public:
    GlSceneTarget() = default;
    ~GlSceneTarget();
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;

    // Binds the frame buffer to draw the scene in, for a window of `window` pixels at `scale`
    // (0 to 1); returns its size.
    glm::ivec2 begin(glm::ivec2 window, float scale);
    // Stretches what was drawn over the window's frame buffer and leaves that bound.
    void finish(glm::ivec2 window);

  private:
    void resize(glm::ivec2 size);
    void release();

    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    glm::ivec2 size_{0, 0};
    bool offscreen_ = false;
};

}  // namespace engine
