/*
 * Instantiates an object at a given pose, strips a trailing "Template" from the copy's name and
 * returns a reference to the new object.
 */
#include "game/vehicles/TemplateCopy.h"

#include <string>
#include <string_view>

namespace game {

engine::SceneObject& TemplateCopy::make(engine::World& world, const engine::SceneObject& original,
                                        glm::vec3 position, glm::quat rotation) {
    engine::SceneObject& copy = world.instantiate(original, position, rotation);
    constexpr std::string_view kSuffix = "Template";
    const std::string& name = original.name();
    // "CarTemplate" gives "Car". The name must be strictly longer than the suffix, so an object
    // called just "Template" never yields an empty name.
    if (name.size() > kSuffix.size() && name.ends_with(kSuffix))
        copy.setName(name.substr(0, name.size() - kSuffix.size()));
    return copy;
}

}  // namespace game
