#include "game/hud/Minimap.h"

#include <algorithm>
#include <cctype>
#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/pickups/BuyCounter.h"
#include "game/world/LoadCity.h"
#include "game/world/LoadHomeScene.h"

namespace game {

std::string Minimap::portalText(const std::string& objectName) {
    std::string s = objectName.substr(std::min<std::size_t>(objectName.size(), 7));  // after "Portal_"
    if (s.starts_with("To")) s = s.substr(2);
    while (!s.empty() && std::isdigit(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

std::vector<Minimap::Marked> Minimap::findMarked() const {
    std::vector<Marked> out;
    const auto portal = [&](const engine::Component* c) {
        const engine::SceneObject& o = c->object();
        if (o.name().starts_with("Portal_")) out.push_back({&o, portalText(o.name())});
    };
    for (const auto* c : world().findAll<LoadHomeScene>()) portal(c);
    for (const auto* c : world().findAll<LoadCity>()) portal(c);
    for (const auto* c : world().findAll<BuyCounterBase>()) out.push_back({&c->object(), "$"});
    // One mark an object, a portal's before a counter's; in the order the objects were made.
    std::stable_sort(out.begin(), out.end(), [](const Marked& a, const Marked& b) {
        return a.object->loadOrder() < b.object->loadOrder();
    });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const Marked& a, const Marked& b) { return a.object == b.object; }),
              out.end());
    return out;
}

std::vector<Minimap::Mark> Minimap::marksNow() const {
    std::vector<Mark> out;
    const engine::SceneObject* middle = player.get();
    if (!middle) return out;
    const glm::vec3 from = middle->transform().position();
    for (const Marked& m : findMarked()) {
        const engine::SceneObject* o = m.object;
        if (!o->activeInHierarchy()) continue;
        const glm::vec3 p = o->transform().position() - from;
        // North (+z) up, east (+x) right; a mark beyond the range sits on the rim.
        glm::vec2 at{p.x, -p.z};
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
