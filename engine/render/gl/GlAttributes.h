#pragma once
// Float vertex attributes of the bound vertex array, read from the bound array buffer: one call
// where OpenGL takes an enable and a pointer with a cast offset.

#include "engine/render/gl/GlApi.h"

#include <cstddef>

namespace engine {

class GlAttributes {
  public:
    // Attribute `index` takes `count` floats at `offset` in each `stride` bytes.
    static void floats(GLuint index, GLint count, GLsizei stride, std::size_t offset);
    // The same for an attribute already enabled, pointed elsewhere in the buffer.
    static void point(GLuint index, GLint count, GLsizei stride, std::size_t offset);
};

}  // namespace engine
