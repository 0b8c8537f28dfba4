/*
 * Tells the render system, where that service is found, when a camera is enabled or disabled, and
 * registers the camera's clip planes and field of view by name.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Camera::onEnable() {
    if (auto* render = findService<RenderSystem>()) render->cameraEnabled(*this);
}

void Camera::onDisable() {
    if (auto* render = findService<RenderSystem>()) render->cameraDisabled(*this);
}

void Camera::reflect(TypeBuilder<Camera>& b) {
    b.field("farClipPlane", &Camera::farClipPlane)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("fieldOfView", &Camera::fieldOfView);
}

}  // namespace engine
