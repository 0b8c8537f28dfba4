#pragma once
// Draws the blob shadows in the window, as BlobBake makes them. Needs the window's context to be
// current.

#include "engine/render/gl/GlApi.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/BlobShadows.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

class GlShadowBlobs {
  public:
    explicit GlShadowBlobs(bool gles);
    ~GlShadowBlobs();
    GlShadowBlobs(const GlShadowBlobs&) = delete;
    GlShadowBlobs& operator=(const GlShadowBlobs&) = delete;

    // Draws the frame's blobs that `view` sees on a screen `height` pixels high, lifted towards the
    // eye by `lift` polygon-offset units; returns how many were drawn. Planes are the frame's ground.
    int draw(const CameraView& view, float height, const SceneItems& scene,
             const std::vector<const DrawItem*>& planes, float lift);

  private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        int blobs = 0;
        glm::vec3 center{0.0f};
        float radius = 0;
    };
    Mesh makeMesh() const;
    static void fill(Mesh& mesh, const std::vector<BlobShadows::DiscCorner>& corners,
                     const std::vector<std::uint32_t>& indices, GLenum usage);
    void bakeStatics(const SceneItems& scene, const std::vector<const DrawItem*>& planes);
    void clearStatics();

    GlProgram program_;
    GLint uViewProjection_;
    std::vector<Mesh> patches_;  // the static scenery's blobs
    Mesh moving_;
    std::uint64_t bakedVersion_ = 0;
    std::size_t bakedPlanes_ = SIZE_MAX;
    std::vector<BlobShadows::DiscCorner> corners_;  // kept to spare allocations a frame
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
