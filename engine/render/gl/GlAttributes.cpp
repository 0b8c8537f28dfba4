/*
 * Describes float attributes to OpenGL, with the byte offset passed as a pointer; floats() enables
 * the attribute, then leaves its layout to point().
 */
#include "engine/render/gl/GlAttributes.h"

namespace engine {

void GlAttributes::floats(GLuint index, GLint count, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    point(index, count, stride, offset);
}

void GlAttributes::point(GLuint index, GLint count, GLsizei stride, std::size_t offset) {
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

}  // namespace engine
