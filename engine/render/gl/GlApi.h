#pragma once
// The OpenGL functions the window draws with: through libepoxy's loader on the desktop; in the
// browser, WebGL 2 as OpenGL ES 3.0, whose functions the page links directly.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

// Buffer textures and mapped buffers are not WebGL's: GlPixelLayer takes them only from a desktop
// context, so in the page these names exist for its code to compile and are never called.
#define GL_TEXTURE_BUFFER 0x8C2A
#define GL_MAX_TEXTURE_BUFFER_SIZE 0x8C2B
inline void glTexBuffer(GLenum, GLenum, GLuint) {}
inline void* glMapBufferRange(GLenum, GLintptr, GLsizeiptr, GLbitfield) {
    return nullptr;
}
inline GLboolean glUnmapBuffer(GLenum) {
    return GL_FALSE;
}
#else
#include <epoxy/gl.h>
#endif
