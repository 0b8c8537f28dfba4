#include "engine/core/ComponentList.h"

#include <algorithm>

namespace engine {

void ComponentList::append(Component& c) {
    c.*place_ = static_cast<std::uint32_t>(members_.size());
    members_.push_back(&c);
}

void ComponentList::insertInLoadOrder(Component& c) {
    // Nearly always the end: objects are made in load order, and their components added as they
    // are made. A figure's limbs get their shapes after the next limb is made, a few places back.
    if (members_.empty() || loadedBefore(*members_.back(), c)) return append(c);
    std::size_t at = members_.size();
    while (at > 0 && (!members_[at - 1] || loadedBefore(c, *members_[at - 1]))) --at;
    // A hole right at the place takes the new member.
    if (at < members_.size() && !members_[at]) {
        members_[at] = &c;
        c.*place_ = static_cast<std::uint32_t>(at);
        --holes_;
        return;
    }
    members_.insert(members_.begin() + static_cast<std::ptrdiff_t>(at), &c);
    renumberFrom(at);
}

void ComponentList::remove(Component& c) {
    const std::uint32_t at = c.*place_;
    if (at >= members_.size() || members_[at] != &c) return;
    members_[at] = nullptr;
    ++holes_;
    // No hole at the end, so that the members of a busy end (traffic coming and going) are put
    // there without a walk over the places that others left.
    while (!members_.empty() && !members_.back()) {
        members_.pop_back();
        --holes_;
    }
}

void ComponentList::closeUp() {
    if (holes_ == 0 || holes_ * 4 < members_.size()) return;
    std::erase(members_, nullptr);
    holes_ = 0;
    renumberFrom(0);
}

void ComponentList::renumberFrom(std::size_t first) {
    for (std::size_t i = first; i < members_.size(); ++i) {
        if (members_[i]) members_[i]->*place_ = static_cast<std::uint32_t>(i);
    }
}

}  // namespace engine
