#include "engine/render/Camera.h"

namespace engine {

void Camera::reflect(TypeBuilder<Camera>& b) {
    b.field("farClipPlane", &Camera::farClipPlane)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("fieldOfView", &Camera::fieldOfView);
}

}  // namespace engine
