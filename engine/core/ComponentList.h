#pragma once
// Components in a fixed order, with the places of those that left kept empty until the list is
// closed up: a component leaves without a search, and readers step over the holes. Each member
// keeps its place in the list in a field of its own, which the list is given.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentList {
  public:
    using Place = std::uint32_t Component::*;
    explicit ComponentList(Place place) : place_(place) {}

    // At the end: the order in which components join.
    void append(Component& c);
    // In load order (objects as they were made, then components as they were added): at the end,
    // unless the component was added to an object made before the last member's.
    void insertInLoadOrder(Component& c);
    void remove(Component& c);
    // Closes the holes once they make up a quarter of the list; the order stays. Never while a
    // reader walks the list by index.
    void closeUp();

    // Places, holes included: a reader walks 0..size() and skips the null ones.
    std::size_t size() const { return members_.size(); }
    Component* operator[](std::size_t i) const { return members_[i]; }
    std::size_t liveCount() const { return members_.size() - holes_; }

    // Whether a comes before b in load order.
    static bool loadedBefore(const Component& a, const Component& b) {
        return a.objectOrder_ != b.objectOrder_ ? a.objectOrder_ < b.objectOrder_
                                                : a.attachOrder_ < b.attachOrder_;
    }

  private:
    void renumberFrom(std::size_t first);

    Place place_;
    std::vector<Component*> members_;
    std::size_t holes_ = 0;
};

}  // namespace engine
