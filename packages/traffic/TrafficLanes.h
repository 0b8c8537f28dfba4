#pragma once
// A graph of lanes that traffic follows: nodes (positions) joined by directed links. A node with
// several links out is a junction, where a follower picks its way at random (from the run's seed).
// Followers keep to the right of a link by `laneOffset`, and each link knows who is on it in the
// order they follow it, so that a follower finds the one ahead without looking at every other.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace packages {

class LaneFollower;

class TrafficLanes : public engine::Component {
  public:
    std::vector<glm::vec3> nodes;
    std::vector<std::array<std::int32_t, 2>> links;  // [from node, to node]
    float laneOffset = 0;                            // to the right of the link's line
    float cornerRadius = 6;                          // how wide turns are cut, at most

    void awake() override;
    static void reflect(engine::TypeBuilder<TrafficLanes>& b);
    // The load-time check: every link joins two distinct existing nodes at finite places, and
    // every node has a way out. Throws engine::FieldCheckError naming the field at fault.
    static void check(const TrafficLanes& lanes);

    // False when the graph does not hold together (set so after load); followers then stand still.
    bool usable();
    int linkCount() const { return static_cast<int>(links.size()); }
    glm::vec3 linkStart(int link) const {
        return nodes[static_cast<std::size_t>(links[static_cast<std::size_t>(link)][0])];
    }
    glm::vec3 linkEnd(int link) const {
        return nodes[static_cast<std::size_t>(links[static_cast<std::size_t>(link)][1])];
    }
    float length(int link) const { return lengths_[static_cast<std::size_t>(link)]; }
    // Unit direction along the link, and its right on the ground.
    glm::vec3 direction(int link) const { return directions_[static_cast<std::size_t>(link)]; }
    glm::vec3 right(int link) const { return rights_[static_cast<std::size_t>(link)]; }
    // The links leaving the node the link ends at.
    const std::vector<int>& linksAfter(int link) const;
    // A link to go on by after `link`, at random; back the way it came only at a dead end.
    int pickNext(int link);
    std::mt19937& random() { return random_; }

    // Who is on each link, kept by the followers themselves, from the back of the link to its end:
    // by distance along it, and of two at the very same distance the one that came later first
    // (it waits behind the other).
    const std::vector<LaneFollower*>& on(int link) const { return on_[static_cast<std::size_t>(link)]; }
    // Puts the follower (placed at its distance along `link`) in its place there and returns the
    // entry's number, counted over every link of the graph: the order followers came onto their
    // links, which decides who waits of two side by side.
    std::uint64_t enter(int link, LaneFollower& follower);
    void leave(int link, LaneFollower& follower);
    // The follower went further along `link`: it takes its place again.
    void advanced(int link, LaneFollower& follower);
    // Where the follower stands in on(link), or its end when it is not on it.
    static std::vector<LaneFollower*>::const_iterator find(const std::vector<LaneFollower*>& list,
                                                           const LaneFollower& follower);
    // No body on the graph is longer than this (it only grows), so a follower looking ahead can
    // stop at the first one whose back lies further off than the nearest found.
    float longestBody() const { return longestBody_; }
    void noteBody(float length) { longestBody_ = std::max(longestBody_, length); }

  private:
    void prepare();
    // Tells the followers from `from` on their places in the list.
    static void renumber(std::vector<LaneFollower*>& list, std::ptrdiff_t from);
    bool prepared_ = false;
    bool usable_ = false;
    std::vector<float> lengths_;
    std::vector<glm::vec3> directions_;
    std::vector<glm::vec3> rights_;
    std::vector<std::vector<int>> out_;  // per node
    std::vector<std::vector<LaneFollower*>> on_;
    std::uint64_t entries_ = 0;
    float longestBody_ = -std::numeric_limits<float>::infinity();
    std::mt19937 random_;
};

}  // namespace packages
