/*
 * Keeps cars and people around the player by copying two templates onto traffic lanes and
 * destroying copies that fall too far behind. Each update first sweeps both kinds, which lowers
 * their counts, then fills the places left with new copies. Filling draws from a cached list of
 * links near the player and prefers spots the camera does not see. The counts may include bodies
 * the manager did not spawn; it destroys only the copies in its own live lists.
 */
#include "packages/traffic/AIManager.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>
#include <string_view>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/EngineConfig.h"
#include "packages/traffic/Pedestrian.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficLanes.h"

namespace packages {

// Set in awake, so the manager that woke last is the one found here.
engine::Ref<AIManager> AIManager::instance;

namespace {

// Candidate places tried for one spawn: enough to find one out of view in a town, few enough that
// a full street costs little.
constexpr int kTries = 8;
// The list of links near the player is made again once the player has moved this far.
constexpr float kNearRefresh = 10;
// What a spawned body takes up, for the camera's view test.
constexpr float kBodyRadius = 3;

// Copies of a template named "<Name>Template" are named "<Name>".
std::string copyName(const std::string& name) {
    constexpr std::string_view kSuffix = "Template";
    // "CarTemplate" becomes "Car"; a name that is just "Template" stays whole, as cutting it would
    // leave nothing.
    if (name.size() > kSuffix.size() && name.ends_with(kSuffix))
        return name.substr(0, name.size() - kSuffix.size());
    return name;
}

TrafficLanes* lanesOf(const engine::SceneObject& original, bool car) {
    if (car) {
        const auto* c = original.getComponent<TrafficCar>();
        return c ? c->lanes.get() : nullptr;
    }
    const auto* p = original.getComponent<Pedestrian>();
    return p ? p->paths.get() : nullptr;
}

// The room one body needs along its link, used by spawnOne as the least distance between a new
// body and those already there.
float bodyLength(const engine::SceneObject& original, bool car) {
    if (car) {
        const auto* c = original.getComponent<TrafficCar>();
        return c ? c->length + c->gap : 0;
    }
    const auto* p = original.getComponent<Pedestrian>();
    return p ? p->spacing + 0.5f : 0;
}

}  // namespace

void AIManager::reflect(engine::TypeBuilder<AIManager>& b) {
    b.field("player", &AIManager::player)
        .field("vehicleCount", &AIManager::vehicleCount)
        .field("personCount", &AIManager::personCount)
        .field("carTemplate", &AIManager::carTemplate)
        .field("personTemplate", &AIManager::personTemplate)
        .field("maxVehicles", &AIManager::maxVehicles)
        .field("maxPeople", &AIManager::maxPeople)
        .field("spawnRadius", &AIManager::spawnRadius)
        .field("despawnRadius", &AIManager::despawnRadius)
        .field("minSpawnDistance", &AIManager::minSpawnDistance)
        .field("spawnPerFrame", &AIManager::spawnPerFrame);
}

void AIManager::awake() {
    instance = this;
    const auto* config = findService<engine::EngineConfig>();
    // Apart from the lanes' own draws, so that where traffic appears does not shift its turns.
    random_.seed((config ? config->seed : 1u) ^ 0x5bd1e995u);
}

void AIManager::update() {
    const engine::SceneObject* who = player.get();
    // Without a player nothing is spawned or removed, and the counts stay as they are.
    if (!who) return;
    const glm::vec3 at = who->transform().position();
    sweep(cars_.live, vehicleCount, maxVehicles, at);
    sweep(people_.live, personCount, maxPeople, at);
    fill(cars_, carTemplate.get(), true, vehicleCount, maxVehicles, at);
    fill(people_, personTemplate.get(), false, personCount, maxPeople, at);
}

void AIManager::sweep(std::vector<engine::Ref<engine::SceneObject>>& live, int& count, int limit,
                      glm::vec3 at) {
    // A despawn radius below minSpawnDistance is raised to it: with 20 and 30, copies are removed
    // beyond 30.
    const float radius = std::max(despawnRadius, minSpawnDistance);
    std::erase_if(live, [&](const engine::Ref<engine::SceneObject>& ref) {
        engine::SceneObject* copy = ref.get();
        if (copy && !copy->destroyQueued()) {
            if (glm::distance(copy->transform().position(), at) <= radius) return false;
            world().destroy(*copy);
        }
        // Also reached by copies that are already gone or queued for destruction elsewhere; they
        // are only counted out, not destroyed again.
        --count;
        return true;
    });
    // Past the limit (lowered, or others counted in since): its own go, the newest first.
    while (count > limit && !live.empty()) {
        // New copies are appended and erase_if keeps their order, so the back is the newest. With
        // a limit of 5, a count of 8 and 2 live copies, both go and the count stops at 6.
        if (engine::SceneObject* copy = live.back().get(); copy && !copy->destroyQueued())
            world().destroy(*copy);
        live.pop_back();
        --count;
    }
}

void AIManager::fill(Kind& kind, const engine::SceneObject* original, bool car, int& count, int limit,
                     glm::vec3 at) {
    if (!original) return;
    TrafficLanes* lanes = lanesOf(*original, car);
    if (!lanes || !lanes->usable()) return;
    refreshNear(kind, *lanes, at);
    if (kind.nearLinks.empty()) return;
    for (int n = 0; n < spawnPerFrame && count < limit; ++n) {
        // One failed spawn ends this frame's filling; the next update tries again with new draws.
        if (!spawnOne(kind, *original, car, at)) break;
        ++count;
    }
}

void AIManager::refreshNear(Kind& kind, TrafficLanes& lanes, glm::vec3 at) {
    // Link numbers belong to one lane network, so the list is also rebuilt when the template
    // points to another.
    if (kind.nearValid && kind.nearOf == &lanes && glm::distance(kind.nearCenter, at) < kNearRefresh) return;
    kind.nearLinks.clear();
    // The extra reach covers the player's movement between rebuilds. With a spawnRadius of 60, a
    // link 68 away is listed already, since it may be 59 away before the player has moved 10.
    const float reach = spawnRadius + kNearRefresh;
    for (int l = 0; l < lanes.linkCount(); ++l) {
        // The nearest point of the link to the player decides.
        const float along =
            std::clamp(glm::dot(at - lanes.linkStart(l), lanes.direction(l)), 0.0f, lanes.length(l));
        if (glm::distance(lanes.linkStart(l) + lanes.direction(l) * along, at) <= reach)
            kind.nearLinks.push_back(l);
    }
    kind.nearCenter = at;
    kind.nearOf = &lanes;
    kind.nearValid = true;
}

// Needs a non-empty nearLinks and an original with lanes, both checked by fill; with an empty
// list, size() - 1 would wrap round to a huge index.
bool AIManager::spawnOne(Kind& kind, const engine::SceneObject& original, bool car, glm::vec3 at) {
    TrafficLanes& lanes = *lanesOf(original, car);
    const float room = bodyLength(original, car);
    int bestLink = -1;
    float bestAlong = 0;
    bool bestHidden = false;
    std::uniform_int_distribution<std::size_t> pickLink(0, kind.nearLinks.size() - 1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // The first free spot out of view ends the search. Failing that, the last free spot in view is
    // used, as each free candidate replaces the one before.
    for (int t = 0; t < kTries && !bestHidden; ++t) {
        const int link = kind.nearLinks[pickLink(random_)];
        const float along = unit(random_) * lanes.length(link);
        const glm::vec3 place =
            lanes.linkStart(link) + lanes.direction(link) * along + lanes.right(link) * lanes.laneOffset;
        const float d = glm::distance(place, at);
        if (d < minSpawnDistance || d > spawnRadius) continue;
        const auto& others = lanes.on(link);
        // With a room of 6, a body at 10 along the link rules out a draw of 15 but allows one of
        // 16.
        const bool free = std::none_of(others.begin(), others.end(), [&](const LaneFollower* f) {
            return std::abs(f->distance() - along) < room;
        });
        if (!free) continue;
        bestLink = link;
        bestAlong = along;
        bestHidden = !inView(place);
    }
    if (bestLink < 0) return false;
    engine::SceneObject& copy = world().instantiate(original, lanes.linkStart(bestLink), glm::quat(1, 0, 0, 0));
    copy.setName(copyName(original.name()));
    const bool placed = car ? copy.getComponent<TrafficCar>()->placeOn(bestLink, bestAlong)
                            : copy.getComponent<Pedestrian>()->placeOn(bestLink, bestAlong);
    // A refused copy is destroyed before it enters the live list, and returning false keeps fill
    // from counting it.
    if (!placed) {
        world().destroy(copy);
        return false;
    }
    kind.live.emplace_back(&copy);
    return true;
}

bool AIManager::inView(glm::vec3 point) const {
    // With no render system or active view nothing counts as seen, so spawnOne takes its first
    // free candidate.
    const auto* render = findService<engine::RenderSystem>();
    const engine::CameraView* view = render ? render->activeView() : nullptr;
    return view && view->sees(point, kBodyRadius);
}

}  // namespace packages
