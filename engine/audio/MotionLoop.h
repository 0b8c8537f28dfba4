#pragma once
// A looping sound that plays while its object moves: a vehicle's engine, a horse's hooves. Put it
// on the moving object with the clip ("engine", "hoof"); it starts once the object goes faster than
// `minSpeed` and stops after it has stayed slower for `holdSeconds`, or when the component is off.

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class MotionLoop : public Component {
  public:
    std::string clip = "engine";
    float volume = 0.6f;
    float minSpeed = 0.5f;     // units per second
    float holdSeconds = 0.3f;  // slower than minSpeed this long before it stops
    float speed = 0;           // measured in the last frame that had game time

    bool playing() const { return playing_; }

    void start() override;
    void update() override;
    void onDisable() override;
    static void reflect(TypeBuilder<MotionLoop>& b);

  private:
    void setPlaying(bool on);

    glm::vec3 last_{0.0f};
    float slowFor_ = 0;
    bool playing_ = false;
};

}  // namespace engine
