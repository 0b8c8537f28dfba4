#include "game/hud/Minimap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/common.hpp>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawing.h"
#include "engine/ui/UiLayout.h"
#include "game/hud/MapView.h"
#include "game/look/WorldLabel.h"
#include "game/pickups/BuyCounter.h"
#include "game/pickups/MoneyPickup.h"
#include "game/world/LoadCity.h"
#include "game/world/LoadHomeScene.h"
#include "packages/traffic/CarMotor.h"
#include "packages/traffic/ShipMotor.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficLanes.h"

namespace game {

namespace {
constexpr float kRoadOffset = 1.5f;   // a lane graph whose lanes lie this far off its lines is a road's
constexpr float kFullMargin = 25;     // world units around the town on the full map
constexpr float kHeadingStep = 0.5f;  // degrees the minimap turns by

float headingOf(glm::vec3 forward, float otherwise) {
    if (forward.x * forward.x + forward.z * forward.z < 1e-8f) return otherwise;
    const float h = std::atan2(forward.x, forward.z) * (180.0f / 3.14159265f);
    return h < 0 ? h + 360 : h;
}

// A vehicle's name on the map: its object's, up to a number or a copy's mark ("Retro1" as "Retro").
std::string vehicleText(const std::string& name) {
    std::size_t end = 0;
    while (end < name.size() && std::isalpha(static_cast<unsigned char>(name[end]))) ++end;
    return name.substr(0, end);
}

glm::vec2 ground(glm::vec3 p) {
    return {p.x, p.z};
}

// Where a counter is, as its label names it: the ship's at the harbour, the others at the dealer's.
std::string counterText(const BuyCounterBase& counter) {
    return dynamic_cast<const buyship*>(&counter) ? "Ship" : "Dealer";
}

// World units within which two labels of the same words name one place (the dealer's counters side
// by side, the ship's counter and the ship, two cars for sale).
constexpr float kSamePlace = 40;
}  // namespace

std::string Minimap::portalText(const std::string& objectName) {
    // The min keeps substr from throwing on a name shorter than the prefix. "Portal_ToGym1"
    // becomes "ToGym1", then "Gym1", then "Gym".
    std::string s = objectName.substr(std::min<std::size_t>(objectName.size(), 7));  // after "Portal_"
    if (s.starts_with("To")) s = s.substr(2);
    while (!s.empty() && std::isdigit(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

std::vector<Minimap::Marked> Minimap::findMarked() const {
    std::vector<Marked> out;
    const auto portal = [&](const engine::Component* c) {
        if (c->object().name().starts_with("Portal_")) out.push_back({&c->object(), MarkKind::Portal});
    };
    for (const auto* c : world().findAll<LoadHomeScene>()) portal(c);
    for (const auto* c : world().findAll<LoadCity>()) portal(c);
    for (const auto* c : world().findAll<BuyCounterBase>()) out.push_back({&c->object(), MarkKind::Counter});
    for (const auto* c : world().findAll<packages::CarMotor>())
        out.push_back({&c->object(), MarkKind::Vehicle});
    for (const auto* c : world().findAll<packages::ShipMotor>())
        out.push_back({&c->object(), MarkKind::Vehicle});
    for (const auto* c : world().findAll<packages::TrafficCar>())
        out.push_back({&c->object(), MarkKind::Traffic});
    for (const auto* c : world().findAll<MoneyPickupBase>()) out.push_back({&c->object(), MarkKind::Money});
    // One mark an object, the first kind found; in the order the objects were made.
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
    for (const Marked& m : findMarked()) {
        const engine::SceneObject* o = m.object;
        if (!o->activeInHierarchy()) continue;
        Mark mark;
        mark.kind = m.kind;
        mark.position = o->transform().position();
        mark.heading = headingOf(o->transform().forward(), 0);
        switch (m.kind) {
            case MarkKind::Portal: {
                // By the sign on its door where it has one ("Ranch"), else by the level it leads to.
                const auto* sign = o->getComponent<WorldLabel>();
                mark.text = sign && !sign->text.empty() ? sign->text : portalText(o->name());
                break;
            }
            case MarkKind::Counter:
                mark.text = counterText(*o->getComponent<BuyCounterBase>());
                break;
            case MarkKind::Vehicle:
                mark.text = vehicleText(o->name());
                [[fallthrough]];
            case MarkKind::Traffic:
                if (const auto* body = o->getComponent<engine::ShapeRenderer>()) {
                    const glm::vec3 s = glm::abs(body->size * o->transform().lossyScale());
                    mark.size = {s.z, s.x};
                    mark.color = body->color;
                }
                break;
            case MarkKind::Money:
                break;
        }
        out.push_back(std::move(mark));
    }
    // One label for one place: of the marks with the same words close together, the first portal's,
    // else the first counter's, else the first vehicle's keeps them; the others show their icons.
    // A row of them (the dealer's) is one place as a whole.
    std::vector<std::pair<std::string, glm::vec2>> seen;
    for (const MarkKind kind : {MarkKind::Portal, MarkKind::Counter, MarkKind::Vehicle}) {
        for (Mark& m : out) {
            if (m.kind != kind || m.text.empty()) continue;
            const glm::vec2 at = ground(m.position);
            const bool again = std::any_of(seen.begin(), seen.end(), [&](const auto& s) {
                return s.first == m.text && glm::distance(s.second, at) < kSamePlace;
            });
            seen.emplace_back(m.text, at);
            if (again) m.text.clear();
        }
    }
    return out;
}

float Minimap::viewHeading() const {
    const engine::SceneObject* middle = player.get();
    const float own = middle ? headingOf(middle->transform().forward(), 0) : 0;
    const auto* render = findService<engine::RenderSystem>();
    const engine::Camera* camera = render ? render->activeCamera() : nullptr;
    return camera ? headingOf(camera->transform().forward(), own) : own;
}

void Minimap::refreshScenery() {
    std::vector<std::uint32_t> now;
    for (const engine::Scene* s : world().scenes()) now.push_back(s->handle());
    if (sceneryMade_ && now == scenes_) return;
    scenes_ = std::move(now);
    sceneryMade_ = true;
    scenery_.clear();
    // What no body carries stands still: the ground, the streets, the houses.
    for (const engine::DrawItem& item : service<engine::RenderSystem>().drawItems()) {
        if (!item.isStatic && item.source && item.source->object().getComponentInParent<engine::Rigidbody>())
            continue;
        scenery_.addShape(item);
    }
    for (const auto* lanes : world().findAll<packages::TrafficLanes>()) {
        if (!lanes->isActiveAndEnabled() || lanes->laneOffset < kRoadOffset) continue;
        // A lane each way along a street: one street for both links between two nodes.
        std::vector<std::pair<std::int32_t, std::int32_t>> done;
        for (const auto& link : lanes->links) {
            const std::pair<std::int32_t, std::int32_t> both = std::minmax(link[0], link[1]);
            if (std::find(done.begin(), done.end(), both) != done.end()) continue;
            done.push_back(both);
            const glm::vec3 a = lanes->nodes[static_cast<std::size_t>(both.first)];
            const glm::vec3 b = lanes->nodes[static_cast<std::size_t>(both.second)];
            scenery_.addStreet(ground(a), ground(b), 4 * lanes->laneOffset, std::max(a.y, b.y) + 0.05f);
        }
    }
    scenery_.finish();
}

float Minimap::unit() const {
    const auto& render = service<engine::RenderSystem>();
    return engine::UiLayout(render.screenWidth(), render.screenHeight()).scale();
}

engine::UiDrawing* Minimap::drawingOn(engine::SceneObject* holder, engine::UiRect& rect) const {
    auto* d = holder ? holder->getComponent<engine::UiDrawing>() : nullptr;
    if (!d) return nullptr;
    const auto& render = service<engine::RenderSystem>();
    rect = engine::UiLayout(render.screenWidth(), render.screenHeight()).place(d->anchor, d->offset, d->size);
    return d;
}

void Minimap::drawMinimap(const std::vector<Mark>& marks) {
    engine::UiRect rect;
    engine::UiDrawing* target = drawingOn(drawing.get(), rect);
    if (!target) return;
    const engine::SceneObject* middle = player.get();
    if (!middle) {
        target->clear();
        return;
    }
    const float u = unit();
    const glm::vec3 at = middle->transform().position();
    // Turned by whole steps and moved by whole pixels, so that a player who stands or walks slowly
    // sees the same picture for a while, and the UI need not draw it again each frame.
    const float heading = MapView::stepped(viewHeading(), kHeadingStep);
    const MapView view = MapView(rect, ground(at), heading, rect.w / 2 / std::max(range, 1.0f)).snapped();
    painter_.begin(*target, view, u);
    painter_.ground(scenery_);
    for (const Mark& m : marks) {
        if (m.kind == MarkKind::Money) painter_.money(ground(m.position));
    }
    for (const Mark& m : marks) {
        if (m.kind == MarkKind::Traffic || m.kind == MarkKind::Vehicle)
            painter_.vehicle(ground(m.position), m.heading, m.size, m.color, m.kind == MarkKind::Traffic);
    }
    // Portals and counters out of reach wait on the edge, the way to them; of one place's (the
    // dealer's counters) only the one with its label, so that they do not pile up there.
    const float edge = painter_.iconRadius() + 2 * std::max(u, 0.8f);
    for (const MarkKind kind : {MarkKind::Counter, MarkKind::Portal}) {
        for (const Mark& m : marks) {
            if (m.kind != kind) continue;
            glm::vec2 p = view.toScreen(ground(m.position));
            if (view.pin(p, edge) && m.text.empty()) continue;
            kind == MarkKind::Portal ? painter_.portal(p) : painter_.counter(p);
        }
    }
    painter_.player(view.centre(), headingOf(middle->transform().forward(), 0));
    const engine::UiRect north = painter_.north();
    if (service<engine::Input>().lastDevice() == engine::InputDevice::KeyboardMouse && !key.empty()) {
        // In a bottom corner, the one the north mark leaves free.
        const std::string hint = engine::Button::keyCap(key) + "  Map";
        const float size = std::max(10 * u, 8.0f);
        const glm::vec2 box = MapLabels::boxSize(hint, size);
        const float margin = 2 * std::max(u, 0.8f);
        engine::UiRect at{rect.x + margin, rect.y + rect.h - box.y - margin, box.x, box.y};
        if (MapLabels::overlap(at, north)) at.x = rect.x + rect.w - box.x - margin;
        painter_.note(hint, at, size);
    }
    // Portals have the first say where labels go, then the counters.
    for (const MarkKind kind : {MarkKind::Portal, MarkKind::Counter}) {
        for (const Mark& m : marks) {
            if (m.kind != kind) continue;
            glm::vec2 p = view.toScreen(ground(m.position));
            view.pin(p, edge);
            painter_.label(p, edge - std::max(u, 0.8f), m.text);
        }
    }
    miniLabels_ = painter_.labels(std::max(12 * u, 9.0f));
}

void Minimap::drawFullMap(const std::vector<Mark>& marks) {
    engine::UiRect rect;
    engine::UiDrawing* target = drawingOn(fullDrawing.get(), rect);
    if (!target) return;
    // The town and everything marked in it that stands still, north up, as large as it fits.
    glm::vec2 low = scenery_.townLow(), high = scenery_.townHigh();
    bool any = low != high;
    for (const Mark& m : marks) {
        if (m.kind != MarkKind::Portal && m.kind != MarkKind::Counter) continue;
        const glm::vec2 p = ground(m.position);
        low = any ? glm::min(low, p) : p;
        high = any ? glm::max(high, p) : p;
        any = true;
    }
    if (const engine::SceneObject* middle = player.get(); !any && middle) {
        low = high = ground(middle->transform().position());
    }
    low -= kFullMargin;
    high += kFullMargin;
    const glm::vec2 extent = high - low;
    const float scale = std::min(rect.w / extent.x, rect.h / extent.y);
    // Icons a little larger on the full map, which a person stops to read.
    const float u = 1.4f * unit();
    const MapView view(rect, (low + high) / 2.0f, 0, scale);
    painter_.begin(*target, view, u);
    painter_.ground(scenery_);
    for (const Mark& m : marks) {
        if (m.kind == MarkKind::Money) painter_.money(ground(m.position));
    }
    for (const Mark& m : marks) {
        if (m.kind == MarkKind::Traffic || m.kind == MarkKind::Vehicle)
            painter_.vehicle(ground(m.position), m.heading, m.size, m.color, m.kind == MarkKind::Traffic);
    }
    for (const Mark& m : marks) {
        if (m.kind == MarkKind::Counter) painter_.counter(view.toScreen(ground(m.position)));
        if (m.kind == MarkKind::Portal) painter_.portal(view.toScreen(ground(m.position)));
    }
    if (const engine::SceneObject* middle = player.get()) {
        painter_.player(view.toScreen(ground(middle->transform().position())),
                        headingOf(middle->transform().forward(), 0));
    }
    painter_.north();
    const float hintSize = std::max(9.5f * u, 9.0f);
    if (!key.empty()) {
        const std::string hint = engine::Button::keyCap(key) + "  Close the map";
        const glm::vec2 box = MapLabels::boxSize(hint, hintSize);
        painter_.note(hint, {rect.x + (rect.w - box.x) / 2, rect.y + rect.h - box.y - 4 * u, box.x, box.y},
                      hintSize);
    }
    const float clearance = painter_.iconRadius() + std::max(u, 0.8f);
    for (const MarkKind kind : {MarkKind::Portal, MarkKind::Counter, MarkKind::Vehicle}) {
        for (const Mark& m : marks) {
            if (m.kind == kind) painter_.label(view.toScreen(ground(m.position)), clearance, m.text);
        }
    }
    fullLabels_ = painter_.labels(std::max(11 * u, 10.0f));
}

void Minimap::lateUpdate() {
    const engine::Scene* active = world().activeScene();
    const bool inTown = active && active->name() == scene;
    // The full map is a screen of its own over the HUD and the help; a pause, the settings or the
    // loss screen closes it (and M opens nothing under them), and so does Escape.
    bool otherScreen = false;
    world().forEachListed<engine::Canvas>([&](const engine::Canvas& c) {
        if (c.modal && c.isActiveAndEnabled() && &c.object() != fullMap.get()) otherScreen = true;
    });
    const engine::Input& input = service<engine::Input>();
    if (inTown && !otherScreen && !key.empty() && input.getKeyDown(key)) fullOpen_ = !fullOpen_;
    // Escape closes it as it closes the settings; the pause takes the next one.
    if (!inTown || otherScreen || input.getKeyDown("escape")) fullOpen_ = false;
    const auto show = [](engine::SceneObject* o, bool shown) {
        if (o && o->activeSelf() != shown) o->setActive(shown);
    };
    show(map.get(), inTown && !fullOpen_);
    show(fullMap.get(), inTown && fullOpen_);
    if (!inTown) return;
    // A new picture only every so often, or at once for a map just opened or a new screen: the UI
    // draws each picture afresh wherever it differs from the one before, and a map that turns
    // differs everywhere.
    const auto& render = service<engine::RenderSystem>();
    const glm::ivec2 screen(render.screenWidth(), render.screenHeight());
    const float now = world().time().unscaledTime();
    if (fullOpen_ == paintedFull_ && screen == paintedScreen_ && now - paintedAt_ < repaintEvery) return;
    paintedAt_ = now;
    paintedFull_ = fullOpen_;
    paintedScreen_ = screen;
    refreshScenery();
    const std::vector<Mark> marks = marksNow();
    if (fullOpen_)
        drawFullMap(marks);
    else
        drawMinimap(marks);
}

void Minimap::reflect(engine::TypeBuilder<Minimap>& b) {
    b.field("map", &Minimap::map)
        .field("drawing", &Minimap::drawing)
        .field("fullMap", &Minimap::fullMap)
        .field("fullDrawing", &Minimap::fullDrawing)
        .field("player", &Minimap::player)
        .field("scene", &Minimap::scene)
        .field("key", &Minimap::key)
        .field("range", &Minimap::range)
        .field("repaintEvery", &Minimap::repaintEvery);
}

}  // namespace game
