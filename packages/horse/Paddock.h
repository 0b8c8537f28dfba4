#pragma once
// A horses' paddock: the box of ground (full size `size`, centred on the object, turned with it)
// that a horse without a rider keeps to. Only x and z count; the paddock reaches any height.

#include <glm/vec3.hpp>
#include <random>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace packages {

class Paddock : public engine::Component {
  public:
    glm::vec3 size{10.0f, 0.0f, 10.0f};

    bool contains(glm::vec3 world) const;
    // A point at least `margin` inside the fence (the centre where the paddock is narrower).
    glm::vec3 randomPoint(std::mt19937& rng, float margin) const;

    static void reflect(engine::TypeBuilder<Paddock>& b) { b.field("size", &Paddock::size); }
};

}  // namespace packages
