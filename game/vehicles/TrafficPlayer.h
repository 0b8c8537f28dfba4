#pragma once
// Where the traffic package's player stands, for the components that keep the world light around
// it: empty while the scene has no AI manager or its player reference is unset or gone.

#include <optional>

#include <glm/vec3.hpp>

namespace game {

class TrafficPlayer {
  public:
    static std::optional<glm::vec3> position();
};

}  // namespace game
