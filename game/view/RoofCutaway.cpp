#include "game/view/RoofCutaway.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"

namespace game {

namespace {
void gather(engine::SceneObject& o, std::vector<engine::ShapeRenderer*>& out) {
    for (engine::ShapeRenderer* r : o.getComponents<engine::ShapeRenderer>()) out.push_back(r);
    for (engine::Transform* child : o.transform().children()) gather(child->object(), out);
}
}  // namespace

bool RoofCutaway::blocks(glm::vec3 lo, glm::vec3 hi, float margin, glm::vec3 from, glm::vec3 to) {
    // Round the line of sight, not above and below it: a part is a slab, and its thickness grown
    // would reach far along a slanting line.
    lo -= glm::vec3(margin, 0, margin);
    hi += glm::vec3(margin, 0, margin);
    // The segment against the box's three slabs: what is left of [0, 1] lies inside all three.
    const glm::vec3 d = to - from;
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-6f) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - from[axis]) / d[axis];
        float t1 = (hi[axis] - from[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

int RoofCutaway::hidden() const {
    return static_cast<int>(
        std::count_if(parts_.begin(), parts_.end(), [](const Part& p) { return p.hidden; }));
}

void RoofCutaway::start() {
    parts_.clear();
    for (engine::Transform* child : transform().children()) {
        std::vector<engine::ShapeRenderer*> shapes;
        gather(child->object(), shapes);
        if (shapes.empty()) continue;
        // What the part itself is (a tile) stands in the way; what hangs from it only goes with it,
        // so that a lamp hung into the room cuts no hole while the camera is in there too.
        const std::vector<engine::ShapeRenderer*> own =
            child->object().getComponents<engine::ShapeRenderer>();
        Part part;
        part.lo = glm::vec3(1e30f);
        part.hi = glm::vec3(-1e30f);
        for (engine::ShapeRenderer* r : shapes) part.shapes.emplace_back(r);
        for (engine::ShapeRenderer* r : own.empty() ? shapes : own) {
            const engine::Transform& t = r->transform();
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 s((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                  (corner & 4) ? 0.5f : -0.5f);
                const glm::vec3 at = t.transformPoint(r->center + s * r->size);
                part.lo = glm::min(part.lo, at);
                part.hi = glm::max(part.hi, at);
            }
        }
        parts_.push_back(std::move(part));
    }
}

void RoofCutaway::show(Part& part, bool shown) {
    if (part.hidden == !shown) return;
    part.hidden = !shown;
    for (const auto& shape : part.shapes) {
        if (engine::ShapeRenderer* r = shape.get()) r->setEnabled(shown);
    }
}

void RoofCutaway::lateUpdate() {
    const auto* render = findService<engine::RenderSystem>();
    const engine::Camera* camera = render ? render->activeCamera() : nullptr;
    const engine::SceneObject* who = target.get();
    if (!camera || !who) {
        for (Part& p : parts_) show(p, true);
        return;
    }
    const glm::vec3 eye = camera->transform().position();
    const glm::vec3 feet = who->transform().position();
    const glm::vec3 head = feet + glm::vec3(0, height, 0);
    for (Part& p : parts_)
        show(p, !blocks(p.lo, p.hi, margin, eye, feet) && !blocks(p.lo, p.hi, margin, eye, head));
}

void RoofCutaway::reflect(engine::TypeBuilder<RoofCutaway>& b) {
    b.field("target", &RoofCutaway::target)
        .field("height", &RoofCutaway::height)
        .field("margin", &RoofCutaway::margin);
}

}  // namespace game
