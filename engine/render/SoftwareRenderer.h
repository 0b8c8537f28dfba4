#pragma once
// The headless frame: draws the screen on the CPU so that captures work without a window. The
// scene goes through the same meshes, camera, lighting, fog, sky and blob shadows as the window's
// renderer; widgets and labels are drawn as flat rectangles with a small built-in font.

#include <array>
#include <string_view>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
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
    // The scene alone, under the sky; blob shadows unless `shadows` is Off.
    void drawScene(Image& image, const CameraView& view, const std::vector<DrawItem>& items,
                   ShadowMode shadows = ShadowMode::Blob);
    void fillRect(Image& image, const UiRect& rect, glm::vec4 color);
    // Text of about `size` pixels, placed in `rect` by the shares alignX/alignY; broken into
    // lines of the rectangle's width when `wrap` is set, else made smaller to fit it when `fit` is.
    void drawText(Image& image, std::string_view text, const UiRect& rect, float size, float alignX,
                  float alignY, glm::vec4 color, bool wrap = false, bool fit = false);

  private:
    struct ClipVertex {
        glm::vec4 clip;
        glm::vec3 color;
        float alpha = 1;  // blended shapes (shadows): how much of `color` covers what is there
    };
    // How a triangle meets the depth buffer: its depth moved towards the eye by `bias`, and
    // whether it writes depth and covers by alpha.
    struct Pass {
        float bias = 0;
        bool blend = false;
    };
    void drawSky(Image& image, const CameraView& view);
    void drawBlobs(Image& image, const CameraView& view, const std::vector<DrawItem>& items, float bias);
    void drawTriangle(Image& image, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, Pass pass);
    void rasterize(Image& image, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, Pass pass);

    std::array<ShapeMesh, kShapeKindCount> meshes_;
    std::vector<float> depth_;
    std::vector<ClipVertex> transformed_;
};

}  // namespace engine
