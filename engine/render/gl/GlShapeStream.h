#pragma once
// The frame's moving shapes and ground pieces, placed in world space on the CPU and sent as one
// vertex stream a frame, so that a run of them is one plain draw. Instanced draws cost a software
// WebGL a draw of its own for every instance (a town frame has well over a thousand), while the
// corners placed here are a few hundred kilobytes, copied once. Lighting and fog stay in the
// vertex shader, as for the instanced shapes before.

#include "engine/render/gl/GlApi.h"

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/ShapeMesh.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

class GlShapeStream {
  public:
    // Throws std::runtime_error when the shaders do not build.
    explicit GlShapeStream(bool gles);
    ~GlShapeStream();
    GlShapeStream(const GlShapeStream&) = delete;
    GlShapeStream& operator=(const GlShapeStream&) = delete;

    // Starts the frame's stream, empty.
    void clear();
    // Adds a shape's triangles; returns how many the stream holds now.
    std::size_t add(ShapeKind kind, MeshDetail detail, const glm::mat4& model, glm::vec3 extents,
                    glm::vec3 color);
    // Indices the stream holds, the end of what was added so far.
    std::size_t indices() const { return indices_.size(); }
    // Sends the stream and sets the program up for `view`; draw() follows.
    void send(const CameraView& view);
    // Draws indices [first, end) of the stream sent last.
    void draw(std::size_t first, std::size_t end) const;
    // Triangles of a shape of that kind and detail.
    long triangles(ShapeKind kind, MeshDetail detail) const;

  private:
    struct Vertex {
        glm::vec3 position;  // in the world
        glm::vec3 normal;    // in the world, of unit length
        glm::vec3 color;     // unlit
    };

    GlProgram program_;
    GLint uViewProjection_, uEye_, uFar_;
    std::array<std::array<ShapeMesh, kMeshDetailCount>, kShapeKindCount> meshes_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace engine
