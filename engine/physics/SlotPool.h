#pragma once
// Objects of one kind in reusable slots, named by generation-checked handles (see SlotHandle).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

// Throws std::invalid_argument: `what` found no live `noun` for the handle.
[[noreturn]] void throwNoSlot(std::string_view what, std::string_view noun, uint32_t index,
                              uint32_t generation);

// A slot keeps its index while live, so Bullet objects can carry the index as their user value.
// Freed slots are reused last-freed first; each reuse bumps the slot's generation (never to 0).
template <class T, class Tag>
class SlotPool {
  public:
    using Handle = SlotHandle<Tag>;

    // `noun` names the objects in the errors of get(), e.g. "collider".
    explicit SlotPool(std::string_view noun) : noun_(noun) {}

    // A free slot. A reused slot still holds what its last object left there, for the owner to
    // set afresh or keep (a step counter, say, that must not go back).
    Handle add() {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[index].live = true;
        ++live_;
        return {index, slots_[index].generation};
    }
    // Frees the slot of a live handle. The owner releases what the object holds first.
    void remove(Handle h) {
        Slot& s = slots_[h.index];
        s.live = false;
        if (++s.generation == 0) s.generation = 1;
        free_.push_back(h.index);
        --live_;
    }
    bool contains(Handle h) const {
        return h.index < slots_.size() && slots_[h.index].live && slots_[h.index].generation == h.generation;
    }
    // The object a handle names; throws std::invalid_argument, naming `what`, for a handle that
    // names no live object.
    T& get(Handle h, std::string_view what) {
        if (!contains(h)) throwNoSlot(what, noun_, h.index, h.generation);
        return slots_[h.index].value;
    }
    const T& get(Handle h, std::string_view what) const {
        if (!contains(h)) throwNoSlot(what, noun_, h.index, h.generation);
        return slots_[h.index].value;
    }

    // By index, for indices known to be live (those Bullet hands back).
    T& operator[](uint32_t index) { return slots_[index].value; }
    const T& operator[](uint32_t index) const { return slots_[index].value; }
    Handle handleOf(uint32_t index) const { return {index, slots_[index].generation}; }
    bool live(uint32_t index) const { return slots_[index].live; }

    std::size_t liveCount() const { return live_; }
    // Calls f(index, object) for every live object, in index order.
    template <class F>
    void forEachLive(F&& f) {
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].live) f(i, slots_[i].value);
    }

  private:
    struct Slot {
        uint32_t generation = 1;
        bool live = false;
        T value;
    };

    std::string_view noun_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace engine
