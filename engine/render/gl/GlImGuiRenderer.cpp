/*
 * Draws ImGui's output with OpenGL. The constructor records the vertex layout in a vertex array
 * and uploads the font atlas as a texture, whose name ImGui then hands back in its draw commands.
 * render() sets blending, viewport and projection, then uploads each draw list in turn into the
 * same two buffers and draws its commands, each cut to its own scissor rectangle. An OpenGL
 * context must be current throughout, and an ImGui context must exist before construction.
 */
#include "engine/render/gl/GlImGuiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine {

namespace {
const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";
}  // namespace

GlImGuiRenderer::GlImGuiRenderer(bool gles)
    : program_(kVertex, kFragment, gles),
      uProjection_(program_.uniform("uProjection")),
      uTexture_(program_.uniform("uTexture")) {
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "kestrune2-gl3";
    // Without RendererHasVtxOffset ImGui keeps every draw list within 16-bit indices from vertex
    // 0, which GLSL ES 3.0 contexts need (they have no base-vertex draws).
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array remembers the index buffer binding and, through each pointer call, the
    // vertex buffer, so it must be bound before them.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // The colour is four packed bytes; GL_TRUE normalizes them, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // render() casts this id back to a texture name, so textures that callers give ImGui must be
    // OpenGL names stored the same way.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontTexture_)));
}

GlImGuiRenderer::~GlImGuiRenderer() {
    // The ImGui context may already be gone at this point, and GetIO() needs one.
    if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
    glDeleteTextures(1, &fontTexture_);
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlImGuiRenderer::render(const ImDrawData& data, const float* clip) {
    // DisplaySize is in ImGui's units: 1280 wide at a scale of 2 is 2560 framebuffer pixels. A
    // minimized window gives 0 and draws nothing.
    const int fbWidth = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
    const int fbHeight = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
    if (fbWidth <= 0 || fbHeight <= 0 || data.CmdListsCount == 0) return;

    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that coverage builds up in the target: 0.5 drawn over 0.5
    // leaves 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // Culling and the depth test are still off on return, so later drawing that needs them must
    // enable them itself.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, fbWidth, fbHeight);

    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column by column, an orthographic projection with y pointing down: the left edge l maps to
    // -1 and r to 1, the top edge t to 1 and b to -1.
    const float projection[16] = {
        2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    glUseProgram(program_.id());
    glUniformMatrix4fv(uProjection_, 1, GL_FALSE, projection);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);

    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    const ImVec2 clipOffset = data.DisplayPos;
    const ImVec2 clipScale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        // Replaces the previous list's data, so a list's commands must be drawn before the next
        // upload.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx), list->IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                cmd.UserCallback(list, &cmd);
                continue;
            }
            // From ImGui's coordinates to framebuffer pixels: x 110 with the display at 100 and a
            // scale of 2 becomes 20.
            float x0 = (cmd.ClipRect.x - clipOffset.x) * clipScale.x;
            float y0 = (cmd.ClipRect.y - clipOffset.y) * clipScale.y;
            float x1 = (cmd.ClipRect.z - clipOffset.x) * clipScale.x;
            float y1 = (cmd.ClipRect.w - clipOffset.y) * clipScale.y;
            // The optional clip holds left, top, right and bottom in framebuffer pixels measured
            // from the top, as it is applied before the flip below.
            if (clip) {
                x0 = std::max(x0, clip[0]), y0 = std::max(y0, clip[1]);
                x1 = std::min(x1, clip[2]), y1 = std::min(y1, clip[3]);
            }
            // An empty intersection is skipped here; a negative width or height would be an OpenGL
            // error in glScissor.
            if (x1 <= x0 || y1 <= y0) continue;
            // OpenGL counts scissor rows from the bottom: in a 600-pixel-high frame, rows 50 to
            // 200 from the top start at 400 and are 150 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(fbHeight - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.GetTexID())));
            // IdxOffset counts indices but OpenGL wants bytes: offset 6 with 16-bit indices is
            // byte 12.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                           reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    // Unbound so that a later index buffer binding elsewhere does not change this vertex array.
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace engine
