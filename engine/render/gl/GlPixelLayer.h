#pragma once
// A picture of the window's size kept on the GPU and written from memory, for a layer laid over
// each frame. Writing it never waits for drawing that reads it: where the context has buffer
// textures large enough, it is kept twice in one buffer, each frame reads one copy while the other
// is written, and a fence tells when a frame that read a copy is done. Elsewhere (GLSL ES 3.00 has
// no buffer textures) the picture is a texture written in place, which the driver orders itself.

#include "engine/render/gl/GlApi.h"

#include <array>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/PixelRect.h"

namespace engine {

class Image;

class GlPixelLayer {
  public:
    using Rect = PixelRect;

    explicit GlPixelLayer(bool gles);
    ~GlPixelLayer();
    GlPixelLayer(const GlPixelLayer&) = delete;
    GlPixelLayer& operator=(const GlPixelLayer&) = delete;

    // The fragment shader's declarations and a function `vec4 layerPixel()`: the layer's pixel
    // under gl_FragCoord.
    std::string fragmentFunctions() const;
    // Copies `areas` of `picture` (which has the layer's size) into the layer, making a new layer
    // of the picture's size first when it has another.
    void write(const Image& picture, const std::vector<Rect>& areas);
    // Binds the layer for `program`'s layerPixel() (texture unit 0).
    void bind(GLuint program);
    // Marks the end of the drawing that read the layer since bind().
    void read();

  private:
    void resize(glm::ivec2 size);
    void writeCopy(const Image& picture, int copy);

    bool buffered_;
    GLuint program_ = 0;  // the program the uniforms below belong to
    GLint uLayer_ = -1, uLayerSize_ = -1, uLayerBase_ = -1;
    glm::ivec2 size_{0, 0};
    GLuint buffer_ = 0, texture_ = 0;
    int current_ = 0;                                 // the copy frames read
    std::array<std::vector<Rect>, 2> pending_;        // what each copy lacks
    std::array<GLsync, 2> readBy_{nullptr, nullptr};  // the last drawing that read each copy
};

}  // namespace engine
