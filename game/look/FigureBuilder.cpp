/*
 * Builds figures as trees of child objects and answers whether a figure is in view. A build begins
 * with root, which clears an earlier build before making a fresh "Figure" joint; further joints
 * and shapes then hang from it. Nothing is kept here between calls: the references returned are
 * the caller's only handle on the parts.
 */
#include "game/look/FigureBuilder.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"

namespace game {

// The new object takes its owner's scene and layer. It is parented before it is placed, so that
// `at` counts in the parent's frame.
engine::Transform& FigureBuilder::joint(engine::Transform& parent, const char* name, glm::vec3 at) {
    engine::SceneObject& owner = parent.object();
    engine::SceneObject& o = owner.world()->createObject(name, owner.scene());
    o.setLayer(owner.layer());
    o.transform().setParent(&parent, false);
    o.transform().setLocalPosition(at);
    return o.transform();
}

engine::ShapeRenderer& FigureBuilder::shape(engine::Transform& joint, engine::ShapeKind kind, glm::vec3 size,
                                            glm::vec3 center, glm::vec3 color) {
    auto& r = joint.object().addComponent<engine::ShapeRenderer>();
    r.shape = kind;
    r.size = size;
    r.center = center;
    r.color = color;
    return r;
}

engine::Transform& FigureBuilder::root(engine::Transform& parent) {
    constexpr const char* kRoot = "Figure";
    removeOld(parent, kRoot);
    return joint(parent, kRoot, {0, 0, 0});
}

void FigureBuilder::removeOld(engine::Transform& parent, const char* rootName) {
    // Gathered first, because unparenting inside the walk would change the list of children being
    // walked.
    std::vector<engine::SceneObject*> old;
    for (engine::Transform* c : parent.children()) {
        // An object already queued for destruction is left alone.
        if (c->object().name() == rootName && !c->object().destroyQueued()) old.push_back(&c->object());
    }
    for (engine::SceneObject* o : old) {
        // Out of the tree at once, so that the new build is the only one a search finds.
        o->transform().setParent(nullptr);
        o->setActive(false);
        o->world()->destroy(*o);
    }
}

bool FigureBuilder::seen(const engine::Component& by, glm::vec3 center, float radius) {
    const auto* render = by.findService<engine::RenderSystem>();
    const engine::CameraView* view = render ? render->activeView() : nullptr;
    return !view || view->sees(center, radius);
}

}  // namespace game
