/*
 * Turns what is found about collider pairs into ordered trigger events. A step runs beginStep,
 * then observe for the pairs examined, then finishStep, which settles the remaining pairs and
 * calls publish. Events gather in staged_ and reach events_ only on publish, while overlaps_
 * carries the open pairs from one step to the next.
 */
#include "engine/physics/TriggerTracker.h"

#include <algorithm>
#include <tuple>

namespace engine {

// Puts the smaller index in the high half, so a pair has one key either way round: (7, 3) and (3,
// 7) both give 3 high, 7 low.
uint64_t TriggerTracker::key(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t{a} << 32) | b;
}

void TriggerTracker::beginStep() {
    ++step_;
    staged_.clear();
}

void TriggerTracker::observe(const Side& trigger, const Side& other, bool overlapping, bool touchedOnTheWay) {
    const uint64_t k = key(trigger.id.index, other.id.index);
    auto it = overlaps_.find(k);
    if (overlapping) {
        if (it != overlaps_.end()) {
            // Marks the pair as settled; without this finishStep would stage a second event for
            // it.
            it->second.seenStep = step_;
            stage(Continued, TriggerEvent::Kind::Stay, trigger, other);
        } else {
            overlaps_.emplace(k, Overlap{trigger, other, step_});
            stage(Began, TriggerEvent::Kind::Enter, trigger, other);
        }
    } else if (it != overlaps_.end()) {
        // The sides come from the stored overlap, so the exit carries the same roles and user
        // values as its enter.
        stage(EndedBefore, TriggerEvent::Kind::Exit, it->second.trigger, it->second.other);
        overlaps_.erase(it);
    } else if (touchedOnTheWay) {
        // Nothing goes into overlaps_ here, so the next step starts with the pair apart.
        stage(Began, TriggerEvent::Kind::Enter, trigger, other);
        stage(EndedWithin, TriggerEvent::Kind::Exit, trigger, other);
    }
}

std::vector<TriggerEvent> TriggerTracker::endOverlapsOf(uint32_t colliderIndex) {
    std::vector<TriggerEvent> exits;
    for (auto it = overlaps_.begin(); it != overlaps_.end();) {
        const Overlap& o = it->second;
        if (o.trigger.id.index == colliderIndex || o.other.id.index == colliderIndex) {
            exits.push_back(
                {TriggerEvent::Kind::Exit, o.trigger.id, o.other.id, o.trigger.user, o.other.user});
            it = overlaps_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(exits.begin(), exits.end(), [](const TriggerEvent& a, const TriggerEvent& b) {
        return std::tie(a.trigger, a.other) < std::tie(b.trigger, b.other);
    });
    return exits;
}

bool TriggerTracker::overlapping(uint32_t indexA, uint32_t indexB) const {
    return overlaps_.count(key(indexA, indexB)) != 0;
}

void TriggerTracker::stage(Group group, TriggerEvent::Kind kind, const Side& trigger, const Side& other) {
    staged_.push_back({group, {kind, trigger.id, other.id, trigger.user, other.user}});
}

void TriggerTracker::publish() {
    std::sort(staged_.begin(), staged_.end(), [](const Staged& a, const Staged& b) {
        return std::tie(a.group, a.event.trigger, a.event.other) <
               std::tie(b.group, b.event.trigger, b.event.other);
    });
    events_.clear();
    for (const Staged& s : staged_) events_.push_back(s.event);
}

}  // namespace engine
