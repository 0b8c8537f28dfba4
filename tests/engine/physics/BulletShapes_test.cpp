#include "engine/physics/BulletShapes.h"

#include <algorithm>
#include <random>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace engine::bullet {
namespace {

// The deepest signed distance Bullet's own contact algorithms report for two shapes, or none when
// they report nothing (the shapes are further apart than the contact threshold).
struct DeepestContact : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        deepest = std::min(deepest, p.getDistance());
        return 0;
    }
    btScalar deepest = BT_LARGE_FLOAT;
};

// Random shape pairs for the oracle test, with Bullet's contact algorithms as the oracle.
class OverlapOracle : public testing::Test {
  protected:
    struct Pair {
        ColliderShape sa, sb;
        Pose pa, pb;
    };

    Pair randomPair() {
        std::uniform_real_distribution<float> coord(-1.5f, 1.5f);
        return {randomShape(), randomShape(), randomPose({coord(rng), coord(rng), coord(rng)}),
                randomPose({0, 0, 0})};
    }
    ColliderShape randomShape() {
        const int kind = static_cast<int>(unit(rng) * 3) % 3;
        if (kind == 0)
            return ColliderShape::box({0.1f + 2 * unit(rng), 0.1f + 2 * unit(rng), 0.05f + 2 * unit(rng)});
        if (kind == 1) return ColliderShape::sphere(0.05f + unit(rng));
        return ColliderShape::capsule(0.1f + 0.6f * unit(rng), 0.5f + 2.5f * unit(rng),
                                      static_cast<int>(unit(rng) * 3) % 3);
    }
    Pose randomPose(glm::vec3 position) {
        Pose p;
        p.position = position;
        p.rotation =
            glm::normalize(glm::quat(unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f));
        return p;
    }

    // Bullet's deepest signed distance for the pair, or a large value when it reports no contact.
    float oracle(const Pair& p) {
        Built b(p);
        DeepestContact deepest;
        world.contactPairTest(&b.a, &b.b, deepest);
        return deepest.deepest;
    }
    bool ours(const Pair& p) {
        Built b(p);
        return overlapping(*b.shapeA, b.a.getWorldTransform(), *b.shapeB, b.b.getWorldTransform());
    }
    // Where they disagree, Bullet itself must find the pair within a hair of touching; for two
    // boxes Bullet's box-box test uses sharp corners where GJK rounds them by the margin.
    void expectAgreement(const Pair& p, const char* what, int i) {
        const float distance = oracle(p);
        if (ours(p) == (distance < 0)) return;
        const bool boxes = p.sa.kind == ColliderShape::Kind::Box && p.sb.kind == ColliderShape::Kind::Box;
        EXPECT_LT(std::abs(distance), boxes ? 0.05f : 1e-3f)
            << what << " case " << i << ": kinds " << static_cast<int>(p.sa.kind) << "/"
            << static_cast<int>(p.sb.kind);
    }

    struct Built {
        explicit Built(const Pair& p)
            : shapeA(makeShape(p.sa, p.pa.scale)), shapeB(makeShape(p.sb, p.pb.scale)) {
            a.setCollisionShape(shapeA.get());
            a.setWorldTransform(shapeTransform(p.sa, p.pa));
            b.setCollisionShape(shapeB.get());
            b.setWorldTransform(shapeTransform(p.sb, p.pb));
        }
        std::unique_ptr<btConvexShape> shapeA, shapeB;
        btCollisionObject a, b;
    };

    std::mt19937 rng{77};
    std::uniform_real_distribution<float> unit{0.f, 1.f};
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
};

TEST_F(OverlapOracle, AgreesWithBulletOnRandomPairs) {
    int overlaps = 0;
    for (int i = 0; i < 4000; ++i) {
        const Pair p = randomPair();
        overlaps += ours(p);
        expectAgreement(p, "random", i);
    }
    EXPECT_GT(overlaps, 500);  // the sample holds plenty of both answers
    EXPECT_LT(overlaps, 3500);
}

// Pairs moved to just either side of where Bullet finds them touching.
TEST_F(OverlapOracle, AgreesWithBulletNearTouching) {
    for (int i = 0; i < 400; ++i) {
        Pair p = randomPair();
        const glm::vec3 direction = glm::normalize(p.pa.position + glm::vec3(1e-3f));
        float in = 0.f, out = 6.f;  // along `direction`: overlapping at 0, apart at 6
        for (int k = 0; k < 30; ++k) {
            const float mid = (in + out) / 2;
            p.pa.position = direction * mid;
            (oracle(p) < 0 ? in : out) = mid;
        }
        for (float offset : {-0.02f, -0.004f, 0.004f, 0.02f}) {
            p.pa.position = direction * (in + offset);
            expectAgreement(p, "near touching", i);
        }
    }
}

TEST(BulletShapes, ScaleRulesOfEachShape) {
    struct Case {
        ColliderShape shape;
        glm::vec3 scale;
        glm::vec3 halfExtents;  // of the shape's bounds at the identity rotation
    };
    const Case cases[] = {
        {ColliderShape::box({1, 2, 3}), {2, -1, 0.5f}, {1, 1, 0.75f}},
        {ColliderShape::sphere(0.5f), {1, 3, -2}, {1.5f, 1.5f, 1.5f}},
        // Capsule along y: height by y, radius by the larger of x and z.
        {ColliderShape::capsule(0.5f, 2, 1), {2, 1.5f, 1}, {1, 1.5f, 1}},
        // Height shorter than the two caps: a sphere of the scaled radius.
        {ColliderShape::capsule(0.5f, 0.5f, 0), {1, 1, 1}, {0.5f, 0.5f, 0.5f}},
        {ColliderShape::capsule(0.25f, 3, 2), {1, 2, 2}, {0.5f, 0.5f, 3}},
    };
    for (const Case& c : cases) {
        const auto shape = makeShape(c.shape, c.scale);
        btVector3 min, max;
        shape->getAabb(btTransform::getIdentity(), min, max);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(max[axis], c.halfExtents[axis], 1e-5f) << axis;
    }
}

}  // namespace
}  // namespace engine::bullet
