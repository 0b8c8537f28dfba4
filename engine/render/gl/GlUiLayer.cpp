/*
 * Keeps a picture of the UI and blends it over the bound frame buffer as quads. draw() lets
 * UiPicture take in the new draw data; only when that reports a change are the pixels written to
 * the layer and the quads rebuilt. composite() then runs either way, and can be called alone to
 * lay the same picture down again.
 */
#include "engine/render/gl/GlUiLayer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/gl/GlAttributes.h"
#include "engine/ui/imgui/UiPicture.h"

namespace engine {

namespace {
std::string vertexShader() {
    return R"(
layout(location = 0) in vec2 aNdc;
void main() { gl_Position = vec4(aNdc, 0.0, 1.0); }
)";
}

// The layer holds colours already multiplied by their alpha (it was blended onto clear black).
std::string fragmentShader(const GlPixelLayer& layer) {
    return layer.fragmentFunctions() + R"(
out vec4 fragColor;
void main() { fragColor = layerPixel(); }
)";
}

}  // namespace

// The fragment shader's text comes from layer_, so layer_ must stay declared before program_ in
// the class.
GlUiLayer::GlUiLayer(bool gles)
    : layer_(gles),
      program_(vertexShader(), fragmentShader(layer_), gles),
      picture_(std::make_unique<UiPicture>()) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    GlAttributes::floats(0, 2, 2 * sizeof(float), 0);
    glBindVertexArray(0);
}

long long GlUiLayer::redrawnPixels() const {
    return picture_->redrawnPixels();
}

// Defined here, where UiPicture is a complete type, as the unique_ptr needs for deleting it.
GlUiLayer::~GlUiLayer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// With no quads left, composite() returns early until makeQuads() fills them again.
void GlUiLayer::clear() {
    picture_->clear();
    quads_.clear();
}

void GlUiLayer::makeQuads(glm::ivec2 window) {
    // The covered tiles' runs, as quads in device coordinates (rows from the top).
    quads_.clear();
    // Tiles may reach past the window's edge, so pixels are clamped to it: in a window 1920 wide,
    // 960 gives 0 and 1984 gives 1. Multiplying by 2.0f first keeps the division out of integers.
    const auto ndcX = [&](int px) { return std::min(px, window.x) * 2.0f / window.x - 1; };
    const auto ndcY = [&](int py) { return 1 - std::min(py, window.y) * 2.0f / window.y; };
    for (const UiPicture::Rect& run : picture_->covered()) {
        const float l = ndcX(run.left), r = ndcX(run.right), t = ndcY(run.top), b = ndcY(run.bottom);
        quads_.insert(quads_.end(), {l, b, r, b, r, t, l, b, r, t, l, t});
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(float)), quads_.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlUiLayer::draw(const ImDrawData& data, glm::ivec2 window) {
    redrawn_ = picture_->update(data, window);
    if (redrawn_) {
        layer_.write(picture_->picture(), picture_->changes());
        makeQuads(window);
    }
    composite(window);
}

void GlUiLayer::composite(glm::ivec2 window) {
    if (!picture_->shows(window) || quads_.empty()) return;
    glViewport(0, 0, window.x, window.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // The source factor is one because alpha is already multiplied in: half-transparent white is
    // held as 0.5 and adds 0.5, where GL_SRC_ALPHA would halve it again to 0.25.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    layer_.bind(program_.id());
    glBindVertexArray(vao_);
    // Two floats make a vertex, so one run's 12 floats give 6 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads_.size() / 2));
    glBindVertexArray(0);
    layer_.read();
    glDisable(GL_BLEND);
}

}  // namespace engine
