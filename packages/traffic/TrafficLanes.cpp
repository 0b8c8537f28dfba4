/*
 * Checks a graph of nodes and directed links, derives each link's length, direction and right side
 * once, and keeps an ordered list of the followers on each link. The derived tables are filled by
 * the first call of usable(), so it has to return true before they are read or a follower enters.
 * Followers come in through enter(), move up through advanced() and drop out through leave();
 * these keep place_ equal to the follower's index, which spares find() a search. The lists hold
 * bare pointers, so a follower must leave before it is destroyed.
 */
#include "packages/traffic/TrafficLanes.h"

#include "packages/traffic/LaneFollower.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/FieldCheckError.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/EngineConfig.h"

namespace packages {

namespace {

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Why the graph does not hold together, with the field at fault; empty reason when it does.
struct Fault {
    std::string field;
    std::string reason;
};

// Returns the first fault found. The order matters: node indexes are checked for range before they
// are used to measure a link.
Fault findFault(const TrafficLanes& lanes) {
    const auto count = static_cast<std::int64_t>(lanes.nodes.size());
    for (std::size_t i = 0; i < lanes.nodes.size(); ++i) {
        if (!finite(lanes.nodes[i]))
            return {"nodes", "node " + std::to_string(i) + " is not at a finite place"};
    }
    std::vector<bool> hasWayOut(lanes.nodes.size(), false);
    for (std::size_t i = 0; i < lanes.links.size(); ++i) {
        const auto [from, to] = lanes.links[i];
        for (const std::int32_t n : {from, to}) {
            if (n < 0 || n >= count)
                return {"links", "link " + std::to_string(i) + " names node " + std::to_string(n) +
                                     ", but there are " + std::to_string(count) + " nodes"};
        }
        // prepare() divides by this length to get the direction, so links of 0.001 or shorter are
        // refused.
        if (glm::distance(lanes.nodes[static_cast<std::size_t>(from)],
                          lanes.nodes[static_cast<std::size_t>(to)]) <= 1e-3f)
            return {"links", "link " + std::to_string(i) + " has zero length"};
        hasWayOut[static_cast<std::size_t>(from)] = true;
    }
    // A way out of every node means linksAfter() is never empty on a graph that passed, which
    // pickNext() relies on when it takes front().
    for (std::size_t i = 0; i < hasWayOut.size(); ++i) {
        if (!hasWayOut[i]) return {"links", "node " + std::to_string(i) + " has no link leaving it"};
    }
    if (!std::isfinite(lanes.laneOffset)) return {"laneOffset", "is not a finite number"};
    if (!std::isfinite(lanes.cornerRadius) || lanes.cornerRadius < 0)
        return {"cornerRadius", "must be a finite number, 0 or more"};
    return {};
}

}  // namespace

void TrafficLanes::reflect(engine::TypeBuilder<TrafficLanes>& b) {
    b.field("nodes", &TrafficLanes::nodes)
        .field("links", &TrafficLanes::links)
        .field("laneOffset", &TrafficLanes::laneOffset)
        .field("cornerRadius", &TrafficLanes::cornerRadius)
        .check(&TrafficLanes::check);
}

void TrafficLanes::check(const TrafficLanes& lanes) {
    const Fault fault = findFault(lanes);
    if (!fault.reason.empty()) throw engine::FieldCheckError(fault.field, fault.reason);
}

void TrafficLanes::awake() {
    const auto* config = findService<engine::EngineConfig>();
    // Without a config the seed is 1, so the generator still starts the same on each run.
    random_.seed(config ? config->seed : 1u);
}

bool TrafficLanes::usable() {
    if (!prepared_) prepare();
    return usable_;
}

void TrafficLanes::prepare() {
    // Set before the check, so a broken graph is warned about once and stays unusable. Later edits
    // to nodes or links do not refresh the tables built here.
    prepared_ = true;
    const Fault fault = findFault(*this);
    if (!fault.reason.empty()) {
        // Only a graph changed after load gets here; the loader refuses a broken one.
        if (auto* log = findService<engine::Log>())
            log->warning("'" + object().name() + "': lanes unusable: " + fault.field + ": " + fault.reason);
        return;
    }
    out_.assign(nodes.size(), {});
    on_.assign(links.size(), {});
    lengths_.resize(links.size());
    directions_.resize(links.size());
    rights_.resize(links.size());
    for (std::size_t i = 0; i < links.size(); ++i) {
        const glm::vec3 d = linkEnd(static_cast<int>(i)) - linkStart(static_cast<int>(i));
        lengths_[i] = glm::length(d);
        directions_[i] = d / lengths_[i];
        // Drops the height, so the right side is level even on a slope: direction (0, 0.6, 0.8)
        // gives (0.8, 0, 0), scaled to (1, 0, 0). A vertical link has no such side and gets zero,
        // which cancels the lane offset.
        const glm::vec3 r(directions_[i].z, 0, -directions_[i].x);
        const float across = glm::length(r);
        rights_[i] = across > 1e-6f ? r / across : glm::vec3(0);
        out_[static_cast<std::size_t>(links[i][0])].push_back(static_cast<int>(i));
    }
    usable_ = true;
}

const std::vector<int>& TrafficLanes::linksAfter(int link) const {
    return out_[static_cast<std::size_t>(links[static_cast<std::size_t>(link)][1])];
}

int TrafficLanes::pickNext(int link) {
    const std::vector<int>& after = linksAfter(link);
    // A link counts as going back when it ends at the node where `link` started.
    const auto back = [&](int l) {
        return links[static_cast<std::size_t>(l)][1] == links[static_cast<std::size_t>(link)][0];
    };
    const auto ahead =
        static_cast<int>(std::count_if(after.begin(), after.end(), [&](int l) { return !back(l); }));
    // Every way on leads back, so this is a dead end and the first one is taken.
    if (ahead == 0) return after.front();
    int pick = std::uniform_int_distribution<int>(0, ahead - 1)(random_);
    // Counts down over the links that do not go back: with {back, a, b} and pick 1, back is
    // skipped without counting, a lowers pick to 0 and b is returned.
    for (int l : after) {
        if (!back(l) && pick-- == 0) return l;
    }
    return after.front();
}

namespace {

// Whether `a` goes before `b` along a link: further on, or as far and there first. A distance
// that is not a number is ahead of nothing, so that the others keep their order past it.
bool ahead(float aDistance, std::uint64_t aJoined, float bDistance, std::uint64_t bJoined) {
    return aDistance > bDistance || (aDistance == bDistance && aJoined < bJoined);
}

}  // namespace

// The follower's distance must be set before the call. The caller has to keep the returned number
// as its joined(), since later comparisons on the list read it.
std::uint64_t TrafficLanes::enter(int link, LaneFollower& follower) {
    auto& list = on_[static_cast<std::size_t>(link)];
    const std::uint64_t joined = ++entries_;
    const float at = follower.distance();
    // Before the first that is ahead of it: nearly always at the back, the link's start.
    const auto place = std::find_if(list.begin(), list.end(), [&](const LaneFollower* other) {
        return ahead(other->distance(), other->joined(), at, joined);
    });
    // Entering at 5 on a list at 0, 5, 9 gives index 1, behind the one already at 5; that one and
    // the one at 9 move up a place.
    const auto in = list.insert(place, &follower);
    renumber(list, in - list.begin());
    noteBody(follower.bodyLength());
    return joined;
}

void TrafficLanes::leave(int link, LaneFollower& follower) {
    auto& list = on_[static_cast<std::size_t>(link)];
    const auto at = find(list, follower) - list.cbegin();
    // Leaving a link the follower is not on does nothing.
    if (at == std::ssize(list)) return;
    list.erase(list.begin() + at);
    renumber(list, at);
}

// Moves the follower towards the end of the list only, so its distance must not have shrunk since
// its last placing. With 2, 5, 9 and the first now at 6, it swaps with 5 and stops below 9.
void TrafficLanes::advanced(int link, LaneFollower& follower) {
    auto& list = on_[static_cast<std::size_t>(link)];
    auto it = list.begin() + (find(list, follower) - list.cbegin());
    if (it == list.end()) return;
    // It passes those that are no longer ahead of it; followers keep their distance, so seldom any.
    for (auto next = it + 1; next != list.end() && !ahead((*next)->distance(), (*next)->joined(),
                                                          follower.distance(), follower.joined());
         ++it, ++next) {
        std::iter_swap(it, next);
        (*it)->place_ = static_cast<std::size_t>(it - list.begin());
        (*next)->place_ = static_cast<std::size_t>(next - list.begin());
    }
}

std::vector<LaneFollower*>::const_iterator TrafficLanes::find(const std::vector<LaneFollower*>& list,
                                                              const LaneFollower& follower) {
    // Its place, kept as the list changes; a follower elsewhere is not on the list.
    if (follower.place_ < list.size() && list[follower.place_] == &follower)
        return list.begin() + static_cast<std::ptrdiff_t>(follower.place_);
    return list.end();
}

// Run after an insert or erase, from the first index that changed; those before it kept their
// places.
void TrafficLanes::renumber(std::vector<LaneFollower*>& list, std::ptrdiff_t from) {
    for (auto i = static_cast<std::size_t>(from); i < list.size(); ++i) list[i]->place_ = i;
}

}  // namespace packages
