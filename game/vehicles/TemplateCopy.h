#pragma once
// Copies of a scene's template objects. A template is kept out of play under an inactive holder
// and named "<Name>Template"; its copies are full duplicates named "<Name>", so that a vehicle
// reads by the same name whichever copy is alive.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

class TemplateCopy {
  public:
    static engine::SceneObject& make(engine::World& world, const engine::SceneObject& original,
                                     glm::vec3 position, glm::quat rotation);
};

}  // namespace game
