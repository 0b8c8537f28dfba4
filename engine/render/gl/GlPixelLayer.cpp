/*
 * Keeps an RGBA picture on the GPU and supplies the shader text that reads it pixel by pixel.
 * write() notes the changed areas, then copies them into a texture, or into whichever half of a
 * buffer is not current, and makes that half current. Drawing goes between bind() and read(),
 * whose fence a later write to the same half waits on. So read() has to come before the next
 * write(), which switches halves. Shader text, storage and binding all follow buffered_, fixed at
 * construction.
 */
#include "engine/render/gl/GlPixelLayer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/Image.h"

namespace engine {

namespace {
// Long enough for the slowest frame; a copy still read after that is written all the same.
constexpr GLuint64 kReadWait = 1'000'000'000;

std::size_t texels(glm::ivec2 size) {
    return static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
}
}  // namespace

// Only chooses the form; the GPU objects are made by the first write(), through resize(). The
// limit counts texels, one a pixel here, and `most` stays 0 if the query sets nothing, which
// chooses the plain texture.
GlPixelLayer::GlPixelLayer(bool gles) : buffered_(false) {
    if (gles) return;
    // Two copies of the largest screen there is, or the texture written in place.
    constexpr GLint64 kLargest = 2LL * 7680 * 4320;
    GLint64 most = 0;
    glGetInteger64v(GL_MAX_TEXTURE_BUFFER_SIZE, &most);
    buffered_ = most >= kLargest;
}

GlPixelLayer::~GlPixelLayer() {
    for (GLsync& fence : readBy_) {
        if (fence) glDeleteSync(fence);
    }
    if (texture_) glDeleteTextures(1, &texture_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

std::string GlPixelLayer::fragmentFunctions() const {
    // The picture's rows run from the top, the window's from the bottom.
    if (buffered_) {
        return R"(
uniform samplerBuffer uLayer;
uniform int uLayerBase;
uniform ivec2 uLayerSize;
vec4 layerPixel() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    return texelFetch(uLayer, uLayerBase + (uLayerSize.y - 1 - p.y) * uLayerSize.x + p.x);
}
)";
    }
    return R"(
uniform sampler2D uLayer;
uniform ivec2 uLayerSize;
vec4 layerPixel() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    return texelFetch(uLayer, ivec2(p.x, uLayerSize.y - 1 - p.y), 0);
}
)";
}

// Leaves the new storage without contents and both pending lists empty, so the caller has to list
// the whole picture for both copies, as write() does.
void GlPixelLayer::resize(glm::ivec2 size) {
    for (GLsync& fence : readBy_) {
        if (fence) glDeleteSync(fence);
        fence = nullptr;
    }
    for (auto& areas : pending_) areas.clear();
    size_ = size;
    current_ = 0;
    if (buffered_) {
        if (!buffer_) glGenBuffers(1, &buffer_);
        if (!texture_) glGenTextures(1, &texture_);
        // Both copies in one buffer: new storage, so no drawing still reads the old.
        glBindBuffer(GL_TEXTURE_BUFFER, buffer_);
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(2 * texels(size) * 4), nullptr,
                     GL_DYNAMIC_DRAW);
        glBindBuffer(GL_TEXTURE_BUFFER, 0);
        glBindTexture(GL_TEXTURE_BUFFER, texture_);
        glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA8, buffer_);
        glBindTexture(GL_TEXTURE_BUFFER, 0);
        return;
    }
    if (texture_) glDeleteTextures(1, &texture_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlPixelLayer::write(const Image& picture, const std::vector<Rect>& areas) {
    const glm::ivec2 size{picture.width(), picture.height()};
    if (size.x <= 0 || size.y <= 0) return;
    if (size != size_) {
        resize(size);
        pending_[0].assign(1, {0, 0, size.x, size.y});
        pending_[1].assign(1, {0, 0, size.x, size.y});
    } else {
        // Both copies lack the new areas, but one is written per call. After writes A and B, the
        // copy written by B takes A's areas too, with their pixels as they are in B's picture.
        for (auto& lacks : pending_) lacks.insert(lacks.end(), areas.begin(), areas.end());
    }
    if (!buffered_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // The row length and skips let OpenGL pick the area out of the full picture. They are
        // context state, so they are set back to 0 for other uploads.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, size.x);
        for (const Rect& r : pending_[0]) {
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.left);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, r.top);
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, GL_RGBA,
                            GL_UNSIGNED_BYTE, picture.data());
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        pending_[0].clear();
        pending_[1].clear();
        return;
    }
    // The copy that frames do not read now is brought up to date, then read from the next draw on.
    const int next = 1 - current_;
    writeCopy(picture, next);
    current_ = next;
}

void GlPixelLayer::writeCopy(const Image& picture, int copy) {
    if (GLsync& fence = readBy_[static_cast<std::size_t>(copy)]) {
        // Only a frame still in flight can hold it: the fence was set after the copy's last reader.
        glClientWaitSync(fence, 0, kReadWait);
        glDeleteSync(fence);
        fence = nullptr;
    }
    const std::size_t row = static_cast<std::size_t>(size_.x) * 4;
    const std::size_t base = static_cast<std::size_t>(copy) * texels(size_) * 4;
    glBindBuffer(GL_TEXTURE_BUFFER, buffer_);
    for (const Rect& r : pending_[static_cast<std::size_t>(copy)]) {
        const Rect a{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, size_.x),
                     std::min(r.bottom, size_.y)};
        if (a.left >= a.right || a.top >= a.bottom) continue;
        // The rows the area spans; what lies beside it in them is left as it is.
        const std::size_t first = base + static_cast<std::size_t>(a.top) * row;
        const std::size_t length = static_cast<std::size_t>(a.bottom - a.top) * row;
        // Unsynchronized mapping skips the driver's own wait, which is why the fence is waited on
        // above. Without an invalidate flag, bytes not written keep their values.
        void* mapped =
            glMapBufferRange(GL_TEXTURE_BUFFER, static_cast<GLintptr>(first), static_cast<GLsizeiptr>(length),
                             GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (!mapped) continue;
        auto* to = static_cast<std::uint8_t*>(mapped);
        const std::size_t span = static_cast<std::size_t>(a.right - a.left) * 4;
        for (int y = a.top; y < a.bottom; ++y) {
            // Offsets count from the mapped start, not the buffer's. At width 800, an area with
            // left 10 and top 5 puts row 6 at 3200 + 40 = 3240.
            const std::size_t at =
                static_cast<std::size_t>(y - a.top) * row + static_cast<std::size_t>(a.left) * 4;
            std::memcpy(
                to + at,
                picture.data() + static_cast<std::size_t>(y) * row + static_cast<std::size_t>(a.left) * 4,
                span);
        }
        glUnmapBuffer(GL_TEXTURE_BUFFER);
    }
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    pending_[static_cast<std::size_t>(copy)].clear();
}

// `program` must already be in use, since glUniform sets the current program's values. Without
// buffers uLayerBase is not declared, and its location is -1.
void GlPixelLayer::bind(GLuint program) {
    if (program != program_) {
        program_ = program;
        uLayer_ = glGetUniformLocation(program, "uLayer");
        uLayerSize_ = glGetUniformLocation(program, "uLayerSize");
        uLayerBase_ = glGetUniformLocation(program, "uLayerBase");
    }
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(uLayer_, 0);
    glUniform2i(uLayerSize_, size_.x, size_.y);
    if (buffered_) {
        glUniform1i(uLayerBase_, static_cast<GLint>(static_cast<std::size_t>(current_) * texels(size_)));
        glBindTexture(GL_TEXTURE_BUFFER, texture_);
    } else {
        glBindTexture(GL_TEXTURE_2D, texture_);
    }
}

void GlPixelLayer::read() {
    if (!buffered_) return;
    GLsync& fence = readBy_[static_cast<std::size_t>(current_)];
    // The newer fence signals only after the earlier commands too, so it covers the drawing the
    // old one stood for.
    if (fence) glDeleteSync(fence);
    fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace engine
