/*
 * Projects the positions of portals and purchase counters onto a flat map around the player and
 * hands the results to a pool of text widgets. lateUpdate() first settles whether the map shows,
 * then asks marksNow() for the current marks and fills the widgets in child order. marksNow()
 * reads positions afresh but takes the list of objects from a cache that findMarked() rebuilds.
 */
#include "game/hud/Minimap.h"

#include <algorithm>
#include <cctype>
#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/pickups/BuyCounter.h"

namespace game {

std::string Minimap::portalText(const std::string& objectName) {
    // The min keeps substr from throwing on a name shorter than the prefix. "Portal_ToGym1"
    // becomes "ToGym1", then "Gym1", then "Gym".
    std::string s = objectName.substr(std::min<std::size_t>(objectName.size(), 7));  // after "Portal_"
    if (s.starts_with("To")) s = s.substr(2);
    while (!s.empty() && std::isdigit(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

void Minimap::findMarked() const {
    marked_.clear();
    for (const auto& o : world().objects()) {
        if (o->name().starts_with("Portal_"))
            marked_.push_back({engine::Ref<engine::SceneObject>(o.get()), portalText(o->name())});
        else if (o->getComponent<BuyCounterBase>())
            marked_.push_back({engine::Ref<engine::SceneObject>(o.get()), "$"});
    }
    scannedObjects_ = world().objects().size();
}

std::vector<Minimap::Mark> Minimap::marksNow() const {
    std::vector<Mark> out;
    const engine::SceneObject* middle = player.get();
    if (!middle) return out;
    // The object count stands for a change in the scene. scannedObjects_ starts at the largest
    // size_t, so the first call scans.
    if (world().objects().size() != scannedObjects_) findMarked();
    const glm::vec3 from = middle->transform().position();
    for (const Marked& m : marked_) {
        const engine::SceneObject* o = m.object.get();
        if (!o || !o->activeInHierarchy()) continue;
        const glm::vec3 p = o->transform().position() - from;
        // North (+z) up, east (+x) right; a mark beyond the range sits on the rim.
        glm::vec2 at{p.x, -p.z};
        // Measured before the scaling, so d is in world units like range; height plays no part.
        // With range 250 and radius 80, an object 500 east scales to 160 and is then halved to 80,
        // on the rim.
        const float d = glm::length(at);
        at *= radius / range;
        if (d > range) at = at / (d / range);
        out.push_back({m.text, at});
    }
    return out;
}

void Minimap::lateUpdate() {
    const engine::Scene* active = world().activeScene();
    const bool shown = active && active->name() == scene;
    if (engine::SceneObject* m = map.get(); m && m->activeSelf() != shown) m->setActive(shown);
    engine::SceneObject* holder = marks.get();
    if (!shown || !holder) return;
    const std::vector<Mark> now = marksNow();
    std::size_t next = 0;
    for (engine::Transform* child : holder->transform().children()) {
        engine::SceneObject& c = child->object();
        auto* text = c.getComponent<engine::Text>();
        // A child without a Text takes no mark. Marks beyond the number of text widgets are not
        // drawn.
        if (!text) continue;
        const bool used = next < now.size();
        if (c.activeSelf() != used) c.setActive(used);
        if (!used) continue;
        const Mark& mark = now[next++];
        text->text = mark.text;
        // Markers are pinned top-right like the map: the offset is of the widget's top-right corner.
        text->offset = center + mark.at + glm::vec2(text->size.x / 2, -text->size.y / 2);
    }
}

void Minimap::reflect(engine::TypeBuilder<Minimap>& b) {
    b.field("map", &Minimap::map)
        .field("marks", &Minimap::marks)
        .field("player", &Minimap::player)
        .field("scene", &Minimap::scene)
        .field("range", &Minimap::range)
        .field("center", &Minimap::center)
        .field("radius", &Minimap::radius);
}

}  // namespace game
