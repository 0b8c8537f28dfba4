/*
 * Builds a camera's matrices and six frustum planes once in the constructor; the visibility and
 * size queries then only read them.
 */
#include "engine/render/CameraView.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

CameraView::CameraView(glm::vec3 position, glm::quat rotation, float fov, float nearClip, float farClip,
                       float aspect)
    : position_(position), far_(farClip) {
    // The projection divides by the near distance and by far minus near, so neither may be zero;
    // far_ already holds the distance as given.
    nearClip = std::max(nearClip, 1e-3f);
    farClip = std::max(farClip, nearClip * 1.001f);
    fov = std::clamp(fov, 1.0f, 179.0f);
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
    // Mirror z: the camera's +z (ahead) becomes eye-space -z, as OpenGL projections expect.
    view_ = glm::scale(glm::mat4(1), {1, 1, -1}) * glm::inverse(cameraToWorld);
    projection_ = glm::perspective(glm::radians(fov), std::max(aspect, 1e-3f), nearClip, farClip);
    viewProjection_ = projection_ * view_;
    const glm::mat4& m = viewProjection_;
    const glm::vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    // Clip space keeps x, y and z between -w and w, so each sum or difference of rows is a plane
    // that gives inside points a value of at least zero.
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    // With unit normals the dot product in sees() is a distance that can be compared with a
    // radius.
    for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

CameraView::CameraView(const Camera& camera, float aspect)
    : CameraView(camera.transform().position(), camera.transform().rotation(), camera.fieldOfView,
                 camera.nearClipPlane, camera.farClipPlane, aspect) {}

bool CameraView::sees(glm::vec3 center, float radius) const {
    for (const glm::vec4& p : planes_) {
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    }
    return true;
}

}  // namespace engine

namespace engine {

float CameraView::pixelRadius(glm::vec3 center, float radius, float height) const {
    const float distance = glm::length(center - position_);
    if (distance <= radius) return height;
    // projection_[1][1] is 1 / tan(fov / 2): at 90 degrees it is 1, so radius 1 at distance 10
    // covers 50 pixels of a height of 1000.
    return radius * projection_[1][1] / distance * 0.5f * height;
}

}  // namespace engine
