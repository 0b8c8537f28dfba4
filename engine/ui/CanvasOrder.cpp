/*
 * Works out the canvas order afresh from the world on each query and stores nothing, so a change
 * of `sortOrder`, `modal` or enabled state counts at once. shown() filters and sorts, and drawn(),
 * topModal() and hidden() build on its result.
 */
#include "engine/ui/CanvasOrder.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// The shown outermost canvases, back to front, modal or not.
std::vector<const Canvas*> shown(const World& world) {
    std::vector<const Canvas*> out;
    world.forEachListed<Canvas>([&](const Canvas& c) {
        // Destroyed this frame: no longer found, though its disable hook runs at the frame's end.
        if (c.destroyQueued() || c.object().destroyQueued() || !c.isActiveAndEnabled()) return;
        const SceneObject* parent = c.object().parent();
        // A nested canvas never enters the list, so its own `sortOrder` and `modal` have no effect
        // here.
        if (parent && parent->getComponentInParent<Canvas>()) return;  // drawn with its outer canvas
        out.push_back(&c);
    });
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}
}  // namespace

std::vector<const Canvas*> CanvasOrder::drawn(const World& world) {
    std::vector<const Canvas*> out = shown(world);
    const auto top = std::find_if(out.rbegin(), out.rend(), [](const Canvas* c) { return c->modal; });
    // base() points one past the modal canvas, so prev() steps back to keep it. With orders 0, 5
    // (modal) and 10, only the canvas at 0 is erased.
    if (top != out.rend()) out.erase(out.begin(), std::prev(top.base()));
    return out;
}

const Canvas* CanvasOrder::topModal(const World& world) {
    const std::vector<const Canvas*> all = shown(world);
    const auto top = std::find_if(all.rbegin(), all.rend(), [](const Canvas* c) { return c->modal; });
    return top == all.rend() ? nullptr : *top;
}

const Canvas* CanvasOrder::of(const SceneObject& object) {
    const Canvas* outer = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        // Does not stop at the first canvas: each one higher up replaces it, leaving the
        // outermost. Disabled canvases count too, which is how hidden() can report them as not
        // drawn.
        if (const Canvas* c = o->getComponent<Canvas>()) outer = c;
    }
    return outer;
}

bool CanvasOrder::hidden(const SceneObject& object) {
    const Canvas* canvas = of(object);
    if (!canvas || !object.world()) return false;
    const std::vector<const Canvas*> on = drawn(*object.world());
    return std::find(on.begin(), on.end(), canvas) == on.end();
}

}  // namespace engine
