#pragma once
// Where on a lane graph a point lies nearest: the link and the distance along it.

#include <glm/vec3.hpp>

#include "packages/traffic/TrafficLanes.h"

namespace packages {

class NearestLane {
  public:
    int link = -1;
    float distance = 0;

    static NearestLane of(TrafficLanes& lanes, glm::vec3 point);
};

}  // namespace packages
