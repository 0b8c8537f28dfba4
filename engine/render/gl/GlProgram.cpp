/*
 * Builds a shader program from two bodies: each gets the context's header, is compiled, and both
 * are linked. A failure at any step throws with the driver's log, after the GL objects made so far
 * are deleted.
 */
#include "engine/render/gl/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace engine {

namespace {
GLuint compile(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one character, so that an empty log still leaves a terminated string to append.
        std::vector<char> message(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, message.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader does not compile: " + message.data());
    }
    return shader;
}
}  // namespace

// GLSL wants the version line first, so bodies must not bring their own. ES fragment shaders have
// no default precision for floats.
std::string GlProgram::header(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

GlProgram::GlProgram(const std::string& vertexBody, const std::string& fragmentBody, bool gles) {
    const GLuint vs = compile(GL_VERTEX_SHADER, header(gles) + vertexBody);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, header(gles) + fragmentBody);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> message(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program_, length, nullptr, message.data());
        // A constructor that throws gets no destructor call, so the program is deleted here.
        glDeleteProgram(program_);
        throw std::runtime_error(std::string("shaders do not link: ") + message.data());
    }
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

}  // namespace engine
