#pragma once
// Gives a car one of a few paints as it starts: every shape of the car that has the body's colour
// (the object's own ShapeRenderer) takes the paint. The choice follows the run's seed and where
// the car starts, so one run repeats itself and the cars of a street differ.

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class CarPaint : public engine::Component {
  public:
    std::vector<glm::vec3> colors;

    // Which of `count` paints a car starting at `position` gets in a run of `seed`.
    static std::size_t pick(std::uint32_t seed, glm::vec3 position, std::size_t count);

    void start() override;
    static void reflect(engine::TypeBuilder<CarPaint>& b) { b.field("colors", &CarPaint::colors); }
};

}  // namespace game
