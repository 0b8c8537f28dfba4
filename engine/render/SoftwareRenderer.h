#pragma once
// The headless frame: draws the screen on the CPU so that captures work without a window. The
// scene goes through the same meshes, camera, lighting and fog as the window's renderer; widgets
// and labels are drawn as flat rectangles with a small built-in font.

#include <array>
#include <string_view>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Image.h"
#include "engine/render/ShapeMesh.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RenderSystem;
class World;

class SoftwareRenderer {
  public:
    SoftwareRenderer();

    // The whole screen of `render`'s size: scene, widgets, labels.
    Image draw(World& world, const RenderSystem& render);
    // The scene alone, over the sky colour.
    void drawScene(Image& image, const CameraView& view, const std::vector<DrawItem>& items);
    void fillRect(Image& image, const UiRect& rect, glm::vec4 color);
    // Text of about `size` pixels, placed in `rect` by the shares alignX/alignY; broken into
    // lines of the rectangle's width when `wrap` is set, else made smaller to fit it when `fit` is.
    void drawText(Image& image, std::string_view text, const UiRect& rect, float size, float alignX,
                  float alignY, glm::vec4 color, bool wrap = false, bool fit = false);

  private:
    struct ClipVertex {
        glm::vec4 clip;
        glm::vec3 color;
    };
    void drawTriangle(Image& image, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c);
    void rasterize(Image& image, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c);

    std::array<ShapeMesh, kShapeKindCount> meshes_;
    std::vector<float> depth_;
    std::vector<ClipVertex> transformed_;
};

}  // namespace engine
