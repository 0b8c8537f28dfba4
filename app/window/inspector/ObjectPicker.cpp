/*
 * Turns a screen point into a world ray by undoing the camera's projection at the near and far
 * planes, then casts that ray into the physics world. Both steps give nothing when they cannot
 * finish, and pick passes on a missing ray as no hit.
 */
#include "app/window/inspector/ObjectPicker.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/runtime/Engine.h"

namespace app {

std::optional<ObjectPicker::Ray> ObjectPicker::ray(engine::Engine& engine, glm::vec2 point,
                                                   glm::vec2 screen) {
    const engine::Camera* camera = engine.render().activeCamera();
    if (!camera || screen.x <= 0 || screen.y <= 0) return std::nullopt;
    const engine::CameraView view(*camera, screen.x / screen.y);
    const glm::mat4 toWorld = glm::inverse(view.viewProjection());
    // Screen rows go down, clip space up.
    const glm::vec2 ndc{2 * point.x / screen.x - 1, 1 - 2 * point.y / screen.y};
    // The point (200, 150) on an 800 by 600 screen has ndc (-0.5, 0.5). Dividing by w undoes the
    // perspective and leaves a world position.
    const auto unproject = [&](float depth) {
        const glm::vec4 p = toWorld * glm::vec4(ndc, depth, 1);
        return glm::vec3(p) / p.w;
    };
    const glm::vec3 nearPoint = unproject(-1);
    const glm::vec3 farPoint = unproject(1);
    const float length = glm::length(farPoint - nearPoint);
    // Written as a negation so that a NaN length is refused along with zero.
    if (!(length > 0)) return std::nullopt;
    return Ray{nearPoint, (farPoint - nearPoint) / length, length};
}

std::optional<ObjectPicker::Hit> ObjectPicker::pick(engine::Engine& engine, glm::vec2 point, glm::vec2 screen,
                                                    bool triggers) {
    const auto r = ray(engine, point, screen);
    if (!r) return std::nullopt;
    engine::PhysicsSystem& physics = engine.physics();
    // Objects moved since the last step (by the inspector while the game is held) are where they show.
    physics.queryWorld();
    // The ray's length ends the search at the far plane.
    const auto hit =
        physics.raycast(r->origin, r->direction, r->length, engine::LayerMask{0xffffffffu}, triggers);
    if (!hit || !hit->collider) return std::nullopt;
    return Hit{hit->collider, hit->point, hit->distance};
}

}  // namespace app
