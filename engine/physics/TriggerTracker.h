#pragma once
// Remembers which collider pairs overlap and turns each step's findings into enter, stay and exit events.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

// The one record of which collider pairs overlap. Order of the events a step hands out, each
// group sorted by trigger id, then other id:
//   1. exits of overlaps that existed before the step,
//   2. enters,
//   3. stays,
//   4. exits of overlaps that began and ended within the step (a fast body through a thin trigger).
// So a pair's enter always comes before its exit, and one collider leaving while another enters
// reads as "left, then entered".
class TriggerTracker {
  public:
    struct Side {
        ColliderId id;
        uint64_t user = 0;
    };

    void beginStep();
    // What the narrow phase found for one pair in this step: whether it overlaps at the end of
    // the step, and whether it touched on the way without overlapping at either end.
    void observe(const Side& trigger, const Side& other, bool overlapping, bool touchedOnTheWay);
    // Settles the pairs that were not observed in this step: unchanged ones stay, and ones where
    // `changed(colliderIndex)` holds for a side have come apart (the broad phase dropped them).
    template <class Changed>
    void finishStep(Changed&& changed);
    // Ends every overlap of a collider now (it is removed or disabled) and returns their exits,
    // sorted by trigger id, then other id. No step repeats them.
    std::vector<TriggerEvent> endOverlapsOf(uint32_t colliderIndex);

    bool overlapping(uint32_t indexA, uint32_t indexB) const;
    // The events of the last finished step.
    const std::vector<TriggerEvent>& events() const { return events_; }

  private:
    enum Group : uint8_t { EndedBefore = 0, Began = 1, Continued = 2, EndedWithin = 3 };
    struct Overlap {
        Side trigger;
        Side other;
        uint64_t seenStep = 0;
    };
    struct Staged {
        Group group;
        TriggerEvent event;
    };

    static uint64_t key(uint32_t a, uint32_t b);
    void stage(Group group, TriggerEvent::Kind kind, const Side& trigger, const Side& other);
    void publish();

    std::unordered_map<uint64_t, Overlap> overlaps_;
    std::vector<Staged> staged_;
    std::vector<TriggerEvent> events_;
    uint64_t step_ = 0;
};

template <class Changed>
void TriggerTracker::finishStep(Changed&& changed) {
    for (auto it = overlaps_.begin(); it != overlaps_.end();) {
        Overlap& o = it->second;
        if (o.seenStep == step_) {
            ++it;
        } else if (changed(o.trigger.id.index) || changed(o.other.id.index)) {
            stage(EndedBefore, TriggerEvent::Kind::Exit, o.trigger, o.other);
            it = overlaps_.erase(it);
        } else {
            stage(Continued, TriggerEvent::Kind::Stay, o.trigger, o.other);
            ++it;
        }
    }
    publish();
}

}  // namespace engine
