#include "engine/render/gl/GlUiLayer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
std::string vertexShader() {
    return R"(
layout(location = 0) in vec2 aNdc;
void main() { gl_Position = vec4(aNdc, 0.0, 1.0); }
)";
}

// The layer holds colours already multiplied by their alpha (it was blended onto clear black).
std::string fragmentShader() {
    return R"(
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texelFetch(uTexture, ivec2(gl_FragCoord.xy), 0); }
)";
}

template <typename T>
void append(std::vector<unsigned char>& out, const T* data, std::size_t count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    out.insert(out.end(), bytes, bytes + count * sizeof(T));
}
}  // namespace

GlUiLayer::GlUiLayer(bool gles) : program_(vertexShader(), fragmentShader(), gles) {
    uTexture_ = program_.uniform("uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

GlUiLayer::~GlUiLayer() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlUiLayer::clear() {
    valid_ = false;
    last_.clear();
    quads_.clear();
}

void GlUiLayer::resize(glm::ivec2 size) {
    if (size == size_ && texture_) return;
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    size_ = size;
}

bool GlUiLayer::changed(const ImDrawData& data, glm::ivec2 window) {
    current_.clear();
    append(current_, &window, 1);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        append(current_, list->VtxBuffer.Data, static_cast<std::size_t>(list->VtxBuffer.Size));
        append(current_, list->IdxBuffer.Data, static_cast<std::size_t>(list->IdxBuffer.Size));
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            const ImTextureID texture = cmd.GetTexID();
            append(current_, &cmd.ClipRect, 1);
            append(current_, &texture, 1);
            append(current_, &cmd.ElemCount, 1);
            append(current_, &cmd.IdxOffset, 1);
            append(current_, &cmd.VtxOffset, 1);
        }
    }
    if (valid_ && current_ == last_) return false;
    std::swap(current_, last_);
    return true;
}

void GlUiLayer::findTiles(const ImDrawData& data, glm::ivec2 window) {
    const int columns = (window.x + kTile - 1) / kTile;
    const int rows = (window.y + kTile - 1) / kTile;
    std::vector<unsigned char> covered(static_cast<std::size_t>(columns) * rows, 0);
    const auto mark = [&](float x0, float y0, float x1, float y1) {
        const int c0 = std::clamp(static_cast<int>(std::floor(x0)) / kTile, 0, columns - 1);
        const int c1 = std::clamp(static_cast<int>(std::ceil(x1)) / kTile, 0, columns - 1);
        const int r0 = std::clamp(static_cast<int>(std::floor(y0)) / kTile, 0, rows - 1);
        const int r1 = std::clamp(static_cast<int>(std::ceil(y1)) / kTile, 0, rows - 1);
        for (int r = r0; r <= r1; ++r)
            std::memset(&covered[static_cast<std::size_t>(r) * columns + c0], 1, c1 - c0 + 1);
    };
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue;
            for (unsigned int i = 0; i + 2 < cmd.ElemCount; i += 3) {
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                for (unsigned int k = 0; k < 3; ++k) {
                    const ImVec2 p =
                        list
                            ->VtxBuffer[static_cast<int>(
                                cmd.VtxOffset + list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i + k)])]
                            .pos;
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
                    y1 = std::max(y1, p.y);
                }
                x0 = std::max(x0, cmd.ClipRect.x), y0 = std::max(y0, cmd.ClipRect.y);
                x1 = std::min(x1, cmd.ClipRect.z), y1 = std::min(y1, cmd.ClipRect.w);
                if (x1 <= x0 || y1 <= y0) continue;
                mark(x0, y0, x1, y1);
            }
        }
    }
    // Runs of covered tiles along each row, as quads in device coordinates (rows from the top).
    quads_.clear();
    const auto ndcX = [&](int px) { return std::min(px, window.x) * 2.0f / window.x - 1; };
    const auto ndcY = [&](int py) { return 1 - std::min(py, window.y) * 2.0f / window.y; };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns;) {
            if (!covered[static_cast<std::size_t>(r) * columns + c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns && covered[static_cast<std::size_t>(r) * columns + end]) ++end;
            const float l = ndcX(c * kTile), rr = ndcX(end * kTile);
            const float t = ndcY(r * kTile), b = ndcY((r + 1) * kTile);
            quads_.insert(quads_.end(), {l, b, rr, b, rr, t, l, b, rr, t, l, t});
            c = end;
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(float)), quads_.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlUiLayer::draw(const ImDrawData& data, GlImGuiRenderer& renderer, glm::ivec2 window) {
    redrawn_ = changed(data, window);
    if (redrawn_) {
        resize(window);
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glViewport(0, 0, window.x, window.y);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.render(data);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        findTiles(data, window);
        valid_ = true;
    }
    composite(window);
}

void GlUiLayer::composite(glm::ivec2 window) {
    if (!valid_ || quads_.empty() || window != size_) return;
    glViewport(0, 0, window.x, window.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads_.size() / 2));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine
