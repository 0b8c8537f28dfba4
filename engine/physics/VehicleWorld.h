#pragma once
// The vehicles of a run: a small Bullet dynamics world that integrates their chassis under
// gravity, while their wheels and walls are found in the engine's physics world.

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class PhysicsWorld;
class VehicleBody;
class VehicleChassis;

class VehicleWorld {
  public:
    explicit VehicleWorld(PhysicsWorld& world);
    ~VehicleWorld();
    VehicleWorld(const VehicleWorld&) = delete;
    VehicleWorld& operator=(const VehicleWorld&) = delete;

    void add(VehicleBody& body);
    void remove(VehicleBody& body);
    std::size_t count() const { return chassis_.size(); }

    // One fixed step of every vehicle; run before the physics world's own step, which then sees
    // where they went.
    void step(float dt);

  private:
    struct Dynamics;
    PhysicsWorld& world_;
    std::unique_ptr<Dynamics> dynamics_;
    std::vector<std::unique_ptr<VehicleChassis>> chassis_;
};

}  // namespace engine
