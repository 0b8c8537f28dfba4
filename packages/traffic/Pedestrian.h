#pragma once
// A person on the pavements: walks the pavement graph, turns back at its ends, and keeps apart from
// the person ahead (waiting behind) and from those coming the other way (each keeps to its right).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "packages/traffic/LaneFollower.h"
#include "packages/traffic/TrafficLanes.h"

namespace packages {

class Pedestrian : public engine::Component {
  public:
    engine::Ref<TrafficLanes> paths;
    float walkSpeed = 1.4f;
    float spacing = 1.2f;  // kept to the person ahead
    int link = -1;         // where it starts: this path, `distance` along it; -1: the nearest path
    float distance = 0;

    Pedestrian();
    void start() override;
    void update() override;
    void onDisable() override;
    static void reflect(engine::TypeBuilder<Pedestrian>& b);

    bool placeOn(int path, float along);
    const LaneFollower& follower() const { return follower_; }

  private:
    LaneFollower follower_;
};

}  // namespace packages
