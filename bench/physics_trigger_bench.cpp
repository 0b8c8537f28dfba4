// One fixed physics step with many static box triggers and 100 moving spheres: the engine's
// PhysicsWorld::step against Bullet's own broad and narrow phase on an equivalent world.
//
// Arguments: number of triggers, sphere speed in units per second, and whether the spheres pause.
// The triggers lie on a 1000 x 1000 ground with random sizes and headings; the spheres (radius
// 0.5) roll over them in random directions and bounce off the edges of the ground. Pausing
// spheres stop for 3 steps in every 50, staggered, as bodies in a game stop and go.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace {

constexpr float kGround = 1000.f;
constexpr int kSpheres = 100;
constexpr float kRadius = 0.5f;
constexpr float kStep = engine::GameTime::kFixedStep;
// Bullet's broad phase moves new static objects into its static tree and then refines that tree
// a little in each of the next 100 steps; the measurement starts after that, in steady state.
constexpr int kWarmUp = 150;

struct Layout {
    struct Box {
        glm::vec3 position, size;
        float yaw;
    };
    std::vector<Box> boxes;
    std::vector<glm::vec3> starts, velocities;
};

Layout makeLayout(int triggers, float speed) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> place(0.f, kGround), extent(1.f, 4.f), angle(0.f, 6.2831853f);
    Layout l;
    for (int i = 0; i < triggers; ++i)
        l.boxes.push_back({{place(rng), 0.f, place(rng)}, {extent(rng), 2.f, extent(rng)}, angle(rng)});
    for (int i = 0; i < kSpheres; ++i) {
        const float a = angle(rng);
        l.starts.push_back({place(rng), kRadius, place(rng)});
        l.velocities.push_back({speed * std::cos(a), 0.f, speed * std::sin(a)});
    }
    return l;
}

bool paused(bool pauses, int sphere, long step) {
    return pauses && (step + sphere * 7) % 50 < 3;
}

// Turns a velocity back where the next step would leave the ground.
bool bounce(const glm::vec3& p, glm::vec3& v) {
    bool turned = false;
    for (int axis : {0, 2}) {
        const float next = p[axis] + v[axis] * kStep;
        if (next < 0.f || next > kGround) {
            v[axis] = -v[axis];
            turned = true;
        }
    }
    return turned;
}

void PhysicsWorldStep(benchmark::State& state) {
    const Layout l = makeLayout(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
    engine::PhysicsWorld world;
    for (const Layout::Box& b : l.boxes) {
        engine::ColliderDesc d;
        d.shape = engine::ColliderShape::box(b.size);
        d.isTrigger = true;
        world.add(d, {b.position, glm::angleAxis(b.yaw, glm::vec3(0, 1, 0)), glm::vec3(1.f)});
    }
    std::vector<engine::BodyId> bodies;
    std::vector<glm::vec3> velocities = l.velocities;
    for (int i = 0; i < kSpheres; ++i) {
        bodies.push_back(world.addBody({false, velocities[i]}, {l.starts[i]}));
        engine::ColliderDesc d;
        d.shape = engine::ColliderShape::sphere(kRadius);
        d.body = bodies.back();
        world.add(d, {l.starts[i]});
    }
    const bool pauses = state.range(2) != 0;
    long steps = 0;
    auto step = [&] {
        for (int i = 0; i < kSpheres; ++i) {
            const bool turned = bounce(world.pose(bodies[i]).position, velocities[i]);
            const bool stops = paused(pauses, i, steps), stopped = paused(pauses, i, steps - 1);
            if (turned || stops != stopped)
                world.setVelocity(bodies[i], stops ? glm::vec3(0.f) : velocities[i]);
        }
        ++steps;
        return world.step(kStep).size();
    };
    for (int i = 0; i < kWarmUp; ++i) step();

    std::size_t events = 0;
    for (auto _ : state) events += step();
    state.counters["events/step"] = benchmark::Counter(static_cast<double>(events) / state.iterations());
}

// Bullet alone: the same objects in a btCollisionWorld. `lean` is the least Bullet can do: the
// broad phase set up as PhysicsWorld sets it up (deferred pair search, no per-step refinement of
// the resting tree, which is rebuilt once after loading), bounds refreshed for the moved spheres
// only, then Bullet's pair dispatch (its contact algorithms on every pair). Otherwise Bullet runs
// as it comes: its default broad phase and performDiscreteCollisionDetection, with the static
// triggers asleep so that only the spheres' bounds are refreshed.
void BulletAlone(benchmark::State& state, bool lean) {
    const Layout l = makeLayout(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    world.setForceUpdateAllAabbs(false);
    if (lean) {
        broadphase.m_deferedcollide = true;
        broadphase.m_fupdates = 0;
    }

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const Layout::Box& b : l.boxes) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), b.yaw),
                                         btVector3(b.position.x, b.position.y, b.position.z)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(o));
    }
    btSphereShape sphere(kRadius);
    std::vector<btCollisionObject*> spheres;
    std::vector<glm::vec3> positions = l.starts, velocities = l.velocities;
    for (int i = 0; i < kSpheres; ++i) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&sphere);
        o->getWorldTransform().setOrigin(btVector3(positions[i].x, positions[i].y, positions[i].z));
        o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        o->setActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(o.get());
        spheres.push_back(o.get());
        objects.push_back(std::move(o));
    }

    const bool pauses = state.range(2) != 0;
    long steps = 0;
    std::vector<bool> moved(kSpheres);
    auto step = [&] {
        for (int i = 0; i < kSpheres; ++i) {
            bounce(positions[i], velocities[i]);
            moved[i] = !paused(pauses, i, steps);
            if (!moved[i]) continue;
            positions[i] += velocities[i] * kStep;
            spheres[i]->getWorldTransform().setOrigin(
                btVector3(positions[i].x, positions[i].y, positions[i].z));
        }
        ++steps;
        if (lean) {
            for (int i = 0; i < kSpheres; ++i)
                if (moved[i]) world.updateSingleAabb(spheres[i]);
            world.computeOverlappingPairs();
            dispatcher.dispatchAllCollisionPairs(broadphase.getOverlappingPairCache(),
                                                 world.getDispatchInfo(), &dispatcher);
        } else {
            world.performDiscreteCollisionDetection();
        }
        // Read the result as a trigger pass would: which pairs touch.
        int touching = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            for (int c = 0; c < manifold->getNumContacts(); ++c) {
                if (manifold->getContactPoint(c).getDistance() < 0) {
                    ++touching;
                    break;
                }
            }
        }
        return touching;
    };
    for (int i = 0; i < kWarmUp; ++i) step();
    if (lean) broadphase.m_sets[1].optimizeTopDown();

    std::size_t touching = 0;
    for (auto _ : state) touching += step();
    state.counters["touching/step"] = benchmark::Counter(static_cast<double>(touching) / state.iterations());
    for (auto& o : objects) world.removeCollisionObject(o.get());
}

void BulletLean(benchmark::State& state) {
    BulletAlone(state, true);
}
void BulletStock(benchmark::State& state) {
    BulletAlone(state, false);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"triggers", "speed", "pauses"});
    for (int pauses : {0, 1})
        for (int speed : {5, 30})
            for (int n : {1000, 10000, 100000})
                if (!pauses || speed == 5) b->Args({n, speed, pauses});
    b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(PhysicsWorldStep)->Apply(Sizes);
BENCHMARK(BulletLean)->Apply(Sizes);
BENCHMARK(BulletStock)->Apply(Sizes);

BENCHMARK_MAIN();
