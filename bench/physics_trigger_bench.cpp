// One fixed physics step with many static box triggers and 100 moving spheres: the engine's
// PhysicsWorld::step against Bullet's own broad and narrow phase on an equivalent world, and
// against Bullet doing only the work the engine does (BulletMatched).
//
// Arguments: number of triggers, sphere speed in units per second, and whether the spheres pause.
// The triggers lie on a 1000 x 1000 ground with random sizes and headings; the spheres (radius
// 0.5) roll over them in random directions and bounce off the edges of the ground. Pausing
// spheres stop for 3 steps in every 50, staggered, as bodies in a game stop and go.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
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

// The layout's triggers (static boxes) and spheres (kinematic) as Bullet objects; `add` puts each
// into a peer's world its own way, told the sphere's index or -1 for a box.
struct BulletObjects {
    BulletObjects(const Layout& l, const std::function<void(btCollisionObject&, int sphere)>& add) {
        for (const Layout::Box& b : l.boxes) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), b.yaw),
                                             btVector3(b.position.x, b.position.y, b.position.z)));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            add(*o, -1);
            objects.push_back(std::move(o));
        }
        for (int i = 0; i < kSpheres; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&sphere);
            o->getWorldTransform().setOrigin(btVector3(l.starts[i].x, l.starts[i].y, l.starts[i].z));
            o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            add(*o, i);
            spheres.push_back(o.get());
            objects.push_back(std::move(o));
        }
    }
    std::vector<std::unique_ptr<btConvexShape>> shapes;
    btSphereShape sphere{kRadius};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> spheres;
};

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

    BulletObjects scene(l, [&world](btCollisionObject& o, int sphere) {
        if (sphere < 0) {
            o.setActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        } else {
            o.setActivationState(DISABLE_DEACTIVATION);
            world.addCollisionObject(&o);
        }
    });
    std::vector<btCollisionObject*>& spheres = scene.spheres;
    std::vector<glm::vec3> positions = l.starts, velocities = l.velocities;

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
    for (auto& o : scene.objects) world.removeCollisionObject(o.get());
}

// Bullet doing the engine's work and no more: the same pair filter (a trigger and a moving
// collider), the same bounds (a moved sphere's cover its whole step), pairs with a moved side
// tested with a yes/no GJK overlap and, where the spheres missed at the end, a cast along the
// motion; no contact manifolds. Triggers are static, so the filter is "exactly one moves".
struct TriggerPairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return (a->m_collisionFilterGroup & kMovingGroup) != (b->m_collisionFilterGroup & kMovingGroup);
    }
    static constexpr int kMovingGroup = 2;
};

bool gjkOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                const btTransform& tb) {
    btGjkEpaSolver2::sResults result;
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, tb.getOrigin() - ta.getOrigin(), result))
        return result.distance < a.getMargin() + b.getMargin();
    return result.status == btGjkEpaSolver2::sResults::Penetrating;
}

void BulletMatched(benchmark::State& state) {
    const Layout l = makeLayout(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
    TriggerPairFilter filter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    broadphase.m_deferedcollide = true;
    broadphase.m_fupdates = 0;
    btCollisionWorld world(&dispatcher, &broadphase, &config);

    BulletObjects scene(l, [&world](btCollisionObject& o, int sphere) {
        o.setUserIndex(sphere);
        if (sphere < 0)
            world.addCollisionObject(&o, 1, 0);
        else
            world.addCollisionObject(&o, TriggerPairFilter::kMovingGroup, 0);
    });
    const btSphereShape& sphere = scene.sphere;
    std::vector<btCollisionObject*>& spheres = scene.spheres;
    std::vector<glm::vec3> positions = l.starts, velocities = l.velocities;

    const bool pauses = state.range(2) != 0;
    long steps = 0;
    std::vector<bool> moved(kSpheres), wasSwept(kSpheres);
    std::vector<btTransform> starts(kSpheres);
    const btVector3 reach(kRadius, kRadius, kRadius);
    auto step = [&] {
        for (int i = 0; i < kSpheres; ++i) {
            bounce(positions[i], velocities[i]);
            starts[i] = spheres[i]->getWorldTransform();
            moved[i] = !paused(pauses, i, steps);
            if (moved[i]) {
                positions[i] += velocities[i] * kStep;
                spheres[i]->getWorldTransform().setOrigin(
                    btVector3(positions[i].x, positions[i].y, positions[i].z));
            }
            // Swept bounds while moving; tightened again the step after it stops.
            if (moved[i] || wasSwept[i]) {
                btVector3 lo = spheres[i]->getWorldTransform().getOrigin() - reach;
                btVector3 hi = spheres[i]->getWorldTransform().getOrigin() + reach;
                if (moved[i]) {
                    lo.setMin(starts[i].getOrigin() - reach);
                    hi.setMax(starts[i].getOrigin() + reach);
                }
                broadphase.setAabb(spheres[i]->getBroadphaseHandle(), lo, hi, &dispatcher);
            }
            wasSwept[i] = moved[i];
        }
        ++steps;
        broadphase.calculateOverlappingPairs(&dispatcher);
        int touching = 0;
        btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int p = 0; p < pairs.size(); ++p) {
            auto* a = static_cast<btCollisionObject*>(pairs[p].m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(pairs[p].m_pProxy1->m_clientObject);
            if (a->getUserIndex() < 0) std::swap(a, b);
            const int i = a->getUserIndex();
            if (!moved[i]) continue;  // the engine keeps an unmoved pair's state without a test
            const auto* box = static_cast<const btConvexShape*>(b->getCollisionShape());
            if (gjkOverlap(sphere, a->getWorldTransform(), *box, b->getWorldTransform())) {
                ++touching;
                continue;
            }
            btVoronoiSimplexSolver simplex;
            btGjkConvexCast cast(&sphere, box, &simplex);
            btConvexCast::CastResult result;
            touching += cast.calcTimeOfImpact(starts[i], a->getWorldTransform(), b->getWorldTransform(),
                                              b->getWorldTransform(), result);
        }
        return touching;
    };
    for (int i = 0; i < kWarmUp; ++i) step();
    broadphase.m_sets[1].optimizeTopDown();

    std::size_t touching = 0;
    for (auto _ : state) touching += step();
    state.counters["touching/step"] = benchmark::Counter(static_cast<double>(touching) / state.iterations());
    for (auto& o : scene.objects) world.removeCollisionObject(o.get());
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
BENCHMARK(BulletMatched)->Apply(Sizes);

BENCHMARK_MAIN();
