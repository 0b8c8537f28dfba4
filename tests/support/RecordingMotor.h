#pragma once
// A vehicle motor for tests: remembers what its driver gave it and drives straight along its
// heading, 5 units a second at full throttle; its driver sits left of the middle, low and a little
// back.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "packages/traffic/VehicleMotor.h"

namespace tests {

class RecordingMotor : public engine::Component, public packages::VehicleMotor {
  public:
    float throttle = 0;
    float steer = 0;
    bool brake = true;
    int inputs = 0;

    void setDriverInput(float t, float s, bool b) override {
        throttle = t;
        steer = s;
        brake = b;
        ++inputs;
    }
    float forwardSpeed() const override { return throttle * 5; }
    glm::vec3 seatPosition() const override { return {-0.4f, 0.3f, -0.2f}; }
    void update() override {
        transform().setPosition(transform().position() + transform().rotation() *
                                                             glm::vec3(0, 0, forwardSpeed()) *
                                                             world().time().deltaTime());
    }
};

}  // namespace tests
