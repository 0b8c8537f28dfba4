/*
 * Each object remembers its own index in the list, so freeing one needs no search, and closing up
 * has to renumber the survivors.
 */
#include "engine/core/ObjectList.h"

#include "engine/core/SceneObject.h"

namespace engine {

SceneObject& ObjectList::add(std::unique_ptr<SceneObject> object) {
    object->place_ = places_.size();
    places_.push_back(std::move(object));
    return *places_.back();
}

void ObjectList::free(SceneObject& object) {
    const std::size_t at = object.place_;
    if (at >= places_.size() || places_[at].get() != &object) return;
    places_[at].reset();
    ++holes_;
    while (!places_.empty() && !places_.back()) {
        places_.pop_back();
        --holes_;
    }
}

void ObjectList::closeUp() {
    // With 12 places, 2 holes are left alone (8 < 12) while 3 are closed (12 < 12 fails).
    if (holes_ == 0 || holes_ * 4 < places_.size()) return;
    std::erase(places_, nullptr);
    holes_ = 0;
    for (std::size_t i = 0; i < places_.size(); ++i) places_[i]->place_ = i;
}

}  // namespace engine
