/*
 * Lets the scene be drawn at a fraction of the window's resolution. begin() works out the scaled
 * size and, when it differs from the window's, has resize() make buffers to match and binds them;
 * finish() then copies the colour over the window. offscreen_ carries that choice from one call to
 * the other, so begin() has to come first in a frame.
 */
#include "engine/render/gl/GlSceneTarget.h"

#include <algorithm>
#include <cmath>

namespace engine {

GlSceneTarget::~GlSceneTarget() {
    release();
}

void GlSceneTarget::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // With the names back at zero a second call deletes nothing; both resize() and the destructor
    // come through here.
    framebuffer_ = colour_ = depth_ = 0;
    size_ = {0, 0};
}

void GlSceneTarget::resize(glm::ivec2 size) {
    if (size == size_ && framebuffer_) return;
    release();
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    size_ = size;
}

glm::ivec2 GlSceneTarget::begin(glm::ivec2 window, float scale) {
    // Rounded, and held to one pixel at least: 1281 at 0.5 gives 641, while 3 at 0.1 rounds to 0
    // and becomes 1.
    const glm::ivec2 scaled{std::max(1, static_cast<int>(std::lround(window.x * scale))),
                            std::max(1, static_cast<int>(std::lround(window.y * scale)))};
    offscreen_ = scaled != window;
    if (!offscreen_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return window;
    }
    resize(scaled);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // A driver that will not make the buffer: draw at full size rather than nothing.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        offscreen_ = false;
        return window;
    }
    return scaled;
}

void GlSceneTarget::finish(glm::ivec2 window) {
    if (!offscreen_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A blit obeys the scissor test, so a rectangle left set would cut the picture.
    glDisable(GL_SCISSOR_TEST);
    // Colour alone is copied; GL_LINEAR is not allowed for a depth blit.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, window.x, window.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
