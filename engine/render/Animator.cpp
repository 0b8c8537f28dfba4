/*
 * Keeps named bool values, taking a write only for a name in the public parameters list, while a
 * read looks only at the values stored so far.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

bool Animator::hasParameter(std::string_view name) const {
    return std::find(parameters.begin(), parameters.end(), name) != parameters.end();
}

bool Animator::setBool(std::string_view name, bool value) {
    if (!hasParameter(name)) {
        service<Log>().warning("animator of '" + object().name() + "' has no parameter '" +
                               std::string(name) + "'");
        return false;
    }
    auto it = values_.find(name);
    if (it == values_.end())
        values_.emplace(std::string(name), value);
    else
        it->second = value;
    return true;
}

bool Animator::getBool(std::string_view name) const {
    auto it = values_.find(name);
    // A parameter that was never set has no entry and reads as false.
    return it != values_.end() && it->second;
}

}  // namespace engine
