#pragma once
// A traffic car: follows its lane graph at street speed, slows for turns, and stops behind the car
// ahead on its way and before the traffic player standing in front of it. It moves its body by
// continuous moves, so that trigger volumes along the way see it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "packages/traffic/LaneFollower.h"
#include "packages/traffic/TrafficLanes.h"

namespace packages {

class TrafficCar : public engine::Component {
  public:
    engine::Ref<TrafficLanes> lanes;
    float cruiseSpeed = 10;
    float turnSpeed = 4;
    float accel = 4;
    float decel = 8;
    float length = 4.5f;   // bumper to bumper
    float width = 2;       // what counts as in front of it
    float gap = 2;         // kept to whatever it stops behind
    float lookAhead = 25;  // how far ahead it watches the road
    int link = -1;         // where it starts: this link, `distance` along it; -1: the nearest lane
    float distance = 0;

    void start() override;
    void update() override;
    void onDisable() override;
    static void reflect(engine::TypeBuilder<TrafficCar>& b);

    // Puts the car on its lanes now (a copy that is being spawned), facing along the link.
    bool placeOn(int lane, float along);
    const LaneFollower& follower() const { return follower_; }

  private:
    // Room before the player, when the player stands in its way.
    float roomBeforePlayer(float room) const;
    LaneFollower follower_;
};

}  // namespace packages
