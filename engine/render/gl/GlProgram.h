#pragma once
// A linked OpenGL shader program. Shader bodies are written once for GLSL 3.30 and GLSL ES 3.00;
// the version line (and the ES precision) is put in front for the context at hand.

#include "engine/render/gl/GlApi.h"

#include <string>

namespace engine {

class GlProgram {
  public:
    // Throws std::runtime_error with the compiler's message when a shader does not build.
    GlProgram(const std::string& vertexBody, const std::string& fragmentBody, bool gles);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return program_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    // The version line and precision for the context.
    static std::string header(bool gles);

  private:
    GLuint program_ = 0;
};

}  // namespace engine
