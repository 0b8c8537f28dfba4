#pragma once
// The static scenery (shapes marked ShapeRenderer::isStatic, planes aside) baked into one mesh per
// patch of ground, in world space with its colours, and drawn with one call a patch the camera
// sees. A software rasterizer pays dearly for each draw, and a dressed town has thousands of small
// shapes. The meshes are baked again when the set of static shapes changes (a scene loads or goes).

#include <epoxy/gl.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

class GlStaticBatch {
  public:
    // Side of a patch, in world units.
    static constexpr float kPatch = 80.0f;
    // A patch all of which is farther than this is drawn coarse, without its smallest things
    // (radius below kFarSmallest), which cover a pixel or two from there.
    static constexpr float kFarFrom = 100.0f;
    static constexpr float kFarSmallest = 0.2f;

    explicit GlStaticBatch(bool gles);
    ~GlStaticBatch();
    GlStaticBatch(const GlStaticBatch&) = delete;
    GlStaticBatch& operator=(const GlStaticBatch&) = delete;

    // The patch of ground a point lies in.
    static std::pair<int, int> patchOf(glm::vec3 at);
    // Whether an item is drawn by the batch rather than on its own.
    static bool takes(const DrawItem& item) { return item.isStatic && item.kind != ShapeKind::Plane; }
    // Bakes the static items of a version other than the one baked last.
    void update(const std::vector<DrawItem>& statics, std::uint64_t version);
    // Draws the patches the view sees, nearest first; returns how many shapes they hold.
    int draw(const CameraView& view);
    int patches() const { return static_cast<int>(patches_.size()); }
    // Triangles sent by the last draw.
    long triangles() const { return triangles_; }

  private:
    struct Patch {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei nearCount = 0, farCount = 0;  // the indices of the near mesh, then of the far one
        int shapes = 0;
        glm::vec3 center{0.0f};
        float radius = 0;
    };
    void clear();

    GlProgram program_;
    GLint uViewProjection_, uEye_, uFar_;
    std::vector<Patch> patches_;
    std::uint64_t version_ = 0;
    long triangles_ = 0;
};

}  // namespace engine
