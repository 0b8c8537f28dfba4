#pragma once
// A small world for the traffic package: its component types, scenes a test writes, and handles on
// the cars, people and the AI manager in them.

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "packages/traffic/AIManager.h"
#include "packages/traffic/Pedestrian.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficLanes.h"
#include "tests/support/EngineFixture.h"

namespace packages::testing {

class TrafficFixture : public tests::EngineFixture {
  protected:
    void registerTypes(engine::TypeRegistry& types) override {
        types.add<AIManager>("AIManager");
        types.add<TrafficLanes>("TrafficLanes");
        types.add<TrafficCar>("TrafficCar");
        types.add<Pedestrian>("Pedestrian");
    }
    // Writes the scene and loads it; false (with the refusal in the log) when it is refused.
    bool load(const std::string& name, const std::string& json) {
        writeScene(name, json);
        return engine().scenes().loadNow(name);
    }
    TrafficCar& car(const std::string& path) { return *object(path).getComponent<TrafficCar>(); }
    Pedestrian& person(const std::string& path) { return *object(path).getComponent<Pedestrian>(); }
    void place(const std::string& path, glm::vec3 p) { object(path).transform().setPosition(p); }
};

}  // namespace packages::testing
