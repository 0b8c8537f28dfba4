#include "game/hud/Minimap.h"

#include <algorithm>
#include <cctype>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/look/WorldLabel.h"
#include "game/pickups/BuyCounter.h"
#include "game/world/LoadCity.h"
#include "game/world/LoadHomeScene.h"

namespace game {

namespace {
// Where a counter is, as its marker names it: the ship's at the harbour, the others at the dealer's.
std::string counterText(const BuyCounterBase& counter) {
    return dynamic_cast<const buyship*>(&counter) ? "Ship" : "Dealer";
}

bool overlap(const Minimap::Mark& a, const Minimap::Mark& b) {
    const glm::vec2 gap = glm::abs(a.at - b.at) * 2.0f;
    return gap.x < a.size.x + b.size.x && gap.y < a.size.y + b.size.y;
}
}  // namespace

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
        if (!o.name().starts_with("Portal_")) return;
        const auto* sign = o.getComponent<WorldLabel>();
        out.push_back({&o, sign && !sign->text.empty() ? sign->text : portalText(o.name())});
    };
    for (const auto* c : world().findAll<LoadHomeScene>()) portal(c);
    for (const auto* c : world().findAll<LoadCity>()) portal(c);
    for (const auto* c : world().findAll<BuyCounterBase>()) out.push_back({&c->object(), counterText(*c)});
    // One mark an object, a portal's before a counter's; in the order the objects were made.
    std::stable_sort(out.begin(), out.end(), [](const Marked& a, const Marked& b) {
        return a.object->loadOrder() < b.object->loadOrder();
    });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const Marked& a, const Marked& b) { return a.object == b.object; }),
              out.end());
    return out;
}

glm::vec2 Minimap::markSize(const std::string& text) const {
    float font = 14, height = 20;
    if (const engine::SceneObject* holder = marks.get()) {
        for (const engine::Transform* child : holder->transform().children()) {
            if (const auto* t = child->object().getComponent<engine::Text>()) {
                font = static_cast<float>(t->fontSize);
                height = t->size.y;
                break;
            }
        }
    }
    // A rough width of the font's letters with a little room at either end, never wider than the map.
    const float width = static_cast<float>(text.size()) * font * 0.62f + font * 0.5f;
    return {std::min(width, 2 * radius), height};
}

std::vector<Minimap::Mark> Minimap::marksNow() const {
    std::vector<Mark> out;
    const engine::SceneObject* middle = player.get();
    if (!middle) return out;
    const glm::vec3 from = middle->transform().position();
    // The player's mark in the middle and the north mark at the top rim keep their places.
    const Mark fixed[] = {{"", {0, 0}, {20, 20}}, {"", {0, 10 - radius}, {20, 20}}};
    // Kept wholly inside the map's square: a marker at the rim moves in by half its size.
    const auto keepInside = [&](Mark& m) {
        const glm::vec2 room = glm::max(glm::vec2(radius) - m.size * 0.5f, glm::vec2(0));
        m.at = glm::clamp(m.at, -room, room);
    };
    const auto clear = [&](const Mark& m) {
        return std::none_of(out.begin(), out.end(), [&](const Mark& o) { return overlap(o, m); }) &&
               std::none_of(std::begin(fixed), std::end(fixed), [&](const Mark& f) { return overlap(f, m); });
    };
    // Where it lies clear: where it is, else a line or two up or down, or aside.
    const auto settle = [&](Mark& m) {
        if (clear(m)) return true;
        for (const glm::vec2 step :
             {glm::vec2(0, 1), glm::vec2(0, -1), glm::vec2(-0.5f, 0), glm::vec2(0.5f, 0), glm::vec2(-1, 0),
              glm::vec2(1, 0), glm::vec2(0, 2), glm::vec2(0, -2)}) {
            Mark moved = m;
            moved.at += step * m.size;
            keepInside(moved);
            if (clear(moved)) {
                m = moved;
                return true;
            }
        }
        return false;
    };
    std::vector<Mark> wanted;  // where each marker would stand, before it moved clear of the others
    for (const Marked& m : findMarked()) {
        const engine::SceneObject* o = m.object;
        if (!o->activeInHierarchy()) continue;
        const glm::vec3 p = o->transform().position() - from;
        // North (+z) up, east (+x) right; a mark beyond the range sits on the rim.
        glm::vec2 at{p.x, -p.z};
        const float d = glm::length(at);
        at *= radius / range;
        if (d > range) at = at / (d / range);
        Mark mark{m.text, at, markSize(m.text)};
        keepInside(mark);
        // The same name where it already stands is that marker (the dealer's counters side by side).
        if (std::any_of(wanted.begin(), wanted.end(),
                        [&](const Mark& w) { return w.text == mark.text && overlap(w, mark); }))
            continue;
        wanted.push_back(mark);
        const auto onto =
            std::find_if(out.begin(), out.end(), [&](const Mark& placed) { return overlap(placed, mark); });
        if (settle(mark)) {
            out.push_back(std::move(mark));
            continue;
        }
        // Nothing but the player's or the north mark in the way: the player stands at it, or it lies
        // north, which the north mark says.
        if (onto == out.end()) continue;
        // No room near its place: the marker it lies over names both, wherever that one now fits;
        // where the longer name fits nowhere (a crowded rim), the one already there stays alone.
        const auto index = onto - out.begin();
        Mark joined = *onto;
        const Mark alone = joined;
        out.erase(onto);
        joined.text += ", " + mark.text;
        joined.size = markSize(joined.text);
        keepInside(joined);
        out.insert(out.begin() + index, settle(joined) ? std::move(joined) : alone);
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
        text->size = mark.size;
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
