#pragma once
// The traffic package's AI manager: one per gameplay scene, reached through `instance`; knows the
// player it keeps traffic around, and counts the live traffic vehicles and people. It keeps its own
// traffic (copies of a car and a person template) around the player up to the scene's limits:
// spawned within `spawnRadius` (out of the camera's view where it can), removed past
// `despawnRadius`. Other components that make traffic of their own keep the counts in step.

#include <random>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace packages {

class TrafficLanes;

class AIManager : public engine::Component {
  public:
    static engine::Ref<AIManager> instance;

    engine::Ref<engine::SceneObject> player;
    int vehicleCount = 0;
    int personCount = 0;

    engine::Ref<engine::SceneObject> carTemplate;     // carries a TrafficCar
    engine::Ref<engine::SceneObject> personTemplate;  // carries a Pedestrian
    int maxVehicles = 0;
    int maxPeople = 0;
    float spawnRadius = 120;
    float despawnRadius = 160;
    float minSpawnDistance = 30;  // nothing appears closer to the player than this
    int spawnPerFrame = 2;        // of each kind, so that filling the town spreads over frames

    void awake() override;
    void update() override;
    static void reflect(engine::TypeBuilder<AIManager>& b);

    // The traffic it spawned and still keeps (live copies).
    std::size_t ownVehicles() const { return cars_.live.size(); }

  private:
    struct Kind {
        std::vector<engine::Ref<engine::SceneObject>> live;
        std::vector<int> nearLinks;  // links with a stretch inside the spawn ring
        glm::vec3 nearCenter{0};
        const TrafficLanes* nearOf = nullptr;
        bool nearValid = false;
    };
    // Drops copies gone by other hands, removes those past the despawn radius, and its own past
    // the limit.
    void sweep(std::vector<engine::Ref<engine::SceneObject>>& live, int& count, int limit, glm::vec3 at);
    void fill(Kind& kind, const engine::SceneObject* original, bool car, int& count, int limit, glm::vec3 at);
    bool spawnOne(Kind& kind, const engine::SceneObject& original, bool car, glm::vec3 at);
    void refreshNear(Kind& kind, TrafficLanes& lanes, glm::vec3 at);
    bool inView(glm::vec3 point) const;

    Kind cars_;
    Kind people_;
    std::mt19937 random_;
};

}  // namespace packages
