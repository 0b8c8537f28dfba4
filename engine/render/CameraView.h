#pragma once
// What a camera sees on a screen of a given aspect: the view and projection matrices (OpenGL
// clip space) and the frustum that decides visibility. The world is left-handed with +z ahead of
// the camera; the view turns that into OpenGL's right-handed eye space.

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Camera;

class CameraView {
  public:
    CameraView(glm::vec3 position, glm::quat rotation, float fieldOfViewDegrees, float nearClip,
               float farClip, float aspect);
    CameraView(const Camera& camera, float aspect);

    const glm::mat4& view() const { return view_; }
    const glm::mat4& projection() const { return projection_; }
    const glm::mat4& viewProjection() const { return viewProjection_; }
    glm::vec3 position() const { return position_; }
    float farClip() const { return far_; }

    // Whether a sphere is at least partly inside the frustum.
    bool sees(glm::vec3 center, float radius) const;
    // About how many pixels of radius a sphere covers on a screen `height` pixels high.
    float pixelRadius(glm::vec3 center, float radius, float height) const;

  private:
    glm::vec3 position_;
    float far_;
    glm::mat4 view_;
    glm::mat4 projection_;
    glm::mat4 viewProjection_;
    std::array<glm::vec4, 6> planes_;
};

}  // namespace engine
