/*
 * Splits a path at its slashes and compares the names with an object and its ancestors, last name
 * first; the parts are views, so the caller's text must outlive the ObjectPath.
 */
#include "engine/core/ObjectPath.h"

#include "engine/core/SceneObject.h"

namespace engine {

ObjectPath::ObjectPath(std::string_view path) {
    for (std::size_t start = 0;;) {
        const auto slash = path.find('/', start);
        parts_.push_back(
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
}

bool ObjectPath::matches(const SceneObject& o) const {
    if (o.name() != parts_.back()) return false;
    const SceneObject* at = &o;
    // For "A/B/C", C is already checked, so i takes 1, then 0; ancestors above A are not looked
    // at.
    for (std::size_t i = parts_.size() - 1; i-- > 0;) {
        at = at->parent();
        if (!at || at->name() != parts_[i]) return false;
    }
    return true;
}

}  // namespace engine
