#pragma once
// The static scenery in the window: its patches (SceneryBake) in buffers, and drawn with one call a
// patch the camera sees. The meshes are baked again when the set of static shapes changes (a scene
// loads or goes).

#include "engine/render/gl/GlApi.h"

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
    explicit GlStaticBatch(bool gles);
    ~GlStaticBatch();
    GlStaticBatch(const GlStaticBatch&) = delete;
    GlStaticBatch& operator=(const GlStaticBatch&) = delete;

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
