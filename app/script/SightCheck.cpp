#include "app/script/SightCheck.h"

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"

namespace app {

namespace {

// How close to a solid the camera may stand before it counts as inside it.
constexpr float kInside = 0.05f;

glm::vec3 middleOf(const engine::SceneObject& o) {
    for (const engine::Collider* c : o.getComponents<engine::Collider>()) {
        if (!c->isTrigger && c->isActiveAndEnabled()) return c->transform().transformPoint(c->center);
    }
    return o.transform().position();
}

bool partOf(const engine::SceneObject& part, const engine::SceneObject& whole) {
    for (const engine::SceneObject* o = &part; o; o = o->parent()) {
        if (o == &whole) return true;
    }
    return false;
}

}  // namespace

std::string SightCheck::judge(engine::Engine& engine, const engine::SceneObject& object) {
    const engine::RenderSystem& render = engine.render();
    const engine::Camera* camera = render.activeCamera();
    if (!camera) return "outside";
    const glm::vec3 middle = middleOf(object);
    const float aspect = static_cast<float>(render.screenWidth()) / static_cast<float>(render.screenHeight());
    if (!engine::CameraView(*camera, aspect).sees(middle, 0)) return "outside";

    engine::PhysicsSystem& physics = engine.physics();
    const glm::vec3 from = camera->transform().position();
    // A camera inside a solid (a wall, a car's body) sees its inside; a ray from there would not
    // meet it, so that is asked first.
    engine::Pose at;
    at.position = from;
    for (engine::ColliderId id : physics.physicsWorld().overlap(engine::ColliderShape::sphere(kInside), at,
                                                                engine::kAllLayers, false)) {
        const engine::Collider* c = physics.collider(id);
        if (c && !partOf(c->object(), object)) return "blocked by " + c->object().name();
    }
    const float distance = glm::distance(from, middle);
    if (distance <= 0) return "clear";
    const auto hit = physics.raycast(from, middle - from, distance, {engine::kAllLayers}, false);
    if (!hit || !hit->collider || partOf(hit->collider->object(), object)) return "clear";
    return "blocked by " + hit->collider->object().name();
}

}  // namespace app
