#include "engine/render/gl/GlUiLayer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
std::string fragmentShader(const GlPixelLayer& layer) {
    return layer.fragmentFunctions() + R"(
out vec4 fragColor;
void main() { fragColor = layerPixel(); }
)";
}

// Mixes a value's bytes into `hash` eight at a time (a multiply and a shift each): every UI
// triangle is hashed every frame, so a byte at a time cost a share of the frame.
template <typename T>
std::uint64_t mix(std::uint64_t hash, const T& value) {
    unsigned char bytes[(sizeof(T) + 7) / 8 * 8] = {};
    std::memcpy(bytes, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(bytes); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
        hash ^= hash >> 29;
    }
    return hash;
}

// More rectangles than this are drawn as the one that holds them all.
constexpr std::size_t kMostChanges = 8;
}  // namespace

GlUiLayer::GlUiLayer(bool gles) : layer_(gles), program_(vertexShader(), fragmentShader(layer_), gles) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

GlUiLayer::~GlUiLayer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlUiLayer::clear() {
    valid_ = false;
    last_.clear();
    hashes_.clear();
    quads_.clear();
}

void GlUiLayer::hashTiles(const ImDrawData& data, glm::ivec2 window) {
    tiles_ = {(window.x + kTile - 1) / kTile, (window.y + kTile - 1) / kTile};
    hashes_.assign(static_cast<std::size_t>(tiles_.x) * tiles_.y, 0);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue;
            std::uint64_t command = mix(mix(14695981039346656037ull, cmd.ClipRect), cmd.GetTexID());
            for (unsigned int i = 0; i + 2 < cmd.ElemCount; i += 3) {
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                std::uint64_t triangle = command;
                for (unsigned int k = 0; k < 3; ++k) {
                    const ImDrawVert& v = list->VtxBuffer[static_cast<int>(
                        cmd.VtxOffset + list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i + k)])];
                    triangle = mix(mix(mix(triangle, v.pos), v.uv), v.col);
                    x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y), x1 = std::max(x1, v.pos.x),
                    y1 = std::max(y1, v.pos.y);
                }
                x0 = std::max(x0, cmd.ClipRect.x), y0 = std::max(y0, cmd.ClipRect.y);
                x1 = std::min(x1, cmd.ClipRect.z), y1 = std::min(y1, cmd.ClipRect.w);
                if (x1 <= x0 || y1 <= y0) continue;
                const int c0 = std::clamp(static_cast<int>(std::floor(x0)) / kTile, 0, tiles_.x - 1);
                const int c1 = std::clamp(static_cast<int>(std::ceil(x1)) / kTile, 0, tiles_.x - 1);
                const int r0 = std::clamp(static_cast<int>(std::floor(y0)) / kTile, 0, tiles_.y - 1);
                const int r1 = std::clamp(static_cast<int>(std::ceil(y1)) / kTile, 0, tiles_.y - 1);
                for (int r = r0; r <= r1; ++r) {
                    for (int c = c0; c <= c1; ++c) {
                        std::uint64_t& tile = hashes_[static_cast<std::size_t>(r) * tiles_.x + c];
                        tile = mix(tile ? tile : 14695981039346656037ull, triangle) | 1;
                    }
                }
            }
        }
    }
}

bool GlUiLayer::findChanges(glm::ivec2 window) {
    changes_.clear();
    if (!valid_ || last_.size() != hashes_.size()) {
        changes_.push_back({0, 0, window.x, window.y});
        return true;
    }
    // Runs of changed tiles along each row; a run under one of the same columns extends it.
    std::vector<std::size_t> open, next;
    for (int r = 0; r < tiles_.y; ++r) {
        next.clear();
        for (int c = 0; c < tiles_.x;) {
            const std::size_t at = static_cast<std::size_t>(r) * tiles_.x;
            if (hashes_[at + c] == last_[at + c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < tiles_.x && hashes_[at + end] != last_[at + end]) ++end;
            const Rect run{c * kTile, r * kTile, std::min(end * kTile, window.x),
                           std::min((r + 1) * kTile, window.y)};
            const auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
                return changes_[i].left == run.left && changes_[i].right == run.right;
            });
            if (above != open.end()) {
                changes_[*above].bottom = run.bottom;
                next.push_back(*above);
            } else {
                next.push_back(changes_.size());
                changes_.push_back(run);
            }
            c = end;
        }
        std::swap(open, next);
    }
    if (changes_.size() > kMostChanges) {
        Rect all = changes_.front();
        for (const Rect& r : changes_) {
            all = {std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                   std::max(all.bottom, r.bottom)};
        }
        changes_.assign(1, all);
    }
    return !changes_.empty();
}

void GlUiLayer::makeQuads(glm::ivec2 window) {
    // Runs of covered tiles along each row, as quads in device coordinates (rows from the top).
    quads_.clear();
    const auto ndcX = [&](int px) { return std::min(px, window.x) * 2.0f / window.x - 1; };
    const auto ndcY = [&](int py) { return 1 - std::min(py, window.y) * 2.0f / window.y; };
    for (int r = 0; r < tiles_.y; ++r) {
        const std::size_t at = static_cast<std::size_t>(r) * tiles_.x;
        for (int c = 0; c < tiles_.x;) {
            if (!hashes_[at + c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < tiles_.x && hashes_[at + end]) ++end;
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

void GlUiLayer::draw(const ImDrawData& data, glm::ivec2 window) {
    if (window != glm::ivec2(picture_.width(), picture_.height())) {
        valid_ = false;
        picture_ = Image(window.x, window.y, {0, 0, 0, 0});
    }
    hashTiles(data, window);
    redrawn_ = findChanges(window);
    redrawnPixels_ = 0;
    if (redrawn_) {
        for (const Rect& r : changes_) {
            ImGuiRasterizer::draw(data, r, picture_);
            redrawnPixels_ += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
        }
        layer_.write(picture_, changes_);
        makeQuads(window);
        valid_ = true;
        std::swap(hashes_, last_);
    }
    composite(window);
}

void GlUiLayer::composite(glm::ivec2 window) {
    if (!valid_ || quads_.empty() || window != glm::ivec2(picture_.width(), picture_.height())) return;
    glViewport(0, 0, window.x, window.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    layer_.bind(program_.id());
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads_.size() / 2));
    glBindVertexArray(0);
    layer_.read();
    glDisable(GL_BLEND);
}

}  // namespace engine
