// The orbit camera in small levels: its angle helpers, the arm length above and below the
// horizon, the line of sight, the start angles, the control modes, a held clock, the sway of
// `PlayerCamera`, the town's height limit, the frames it must leave alone, and frame order.

#include "game/view/OrbitCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "game/view/SmoothDamp.h"
#include "tests/support/ViewRig.h"

namespace game::testing {
namespace {

// Serves for lengths and for degrees alike; checks on a swaying or slowly settling view use wider
// limits of their own.
constexpr float kTol = 1e-3f;

// Each axis is compared separately, and `what` names the quantity in a failure. A tolerance of 0
// demands exact equality.
void expectVecNear(glm::vec3 a, glm::vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// The same rotation, whatever the sign of the quaternion.
void expectSameRotation(glm::quat a, glm::quat b, const char* what) {
    // A quaternion and its negative give the same rotation, so the dot product may be 1 or -1. The
    // limit of 1e-6 on it still allows a turn of about 0.16 degrees.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-6f) << what;
}

// Where the camera stands for an arm of `reach`: behind the pivot, shifted to its right and 0.1
// toward the target, from the fields the late update left.
glm::vec3 armPosition(const OrbitCameraBase& cam, glm::vec3 targetPosition, float reach) {
    // The height comes from targetPos, the eased pivot offset, and only the x of targetOffset is
    // used directly. With a level view, a pivot 1.5 up, 0.3 to the right and a reach of 1.2, the
    // camera is at (0.3, 1.5, -1.1) from the target. Call it after a frame, when these fields
    // belong to the view being checked.
    return targetPosition + cam.targetPos + cam.rotation * glm::vec3(cam.targetOffset.x, 0, 0.1f) +
           cam.rotation * glm::vec3(0, 0, -1) * reach;
}

TEST(OrbitCameraClampAngle, UnwrapsOneTurnBeyondPlusMinus360ThenClamps) {
    struct Case {
        float angle, expected;
    };
    // One turn at most is taken off or added. So 725 becomes 365 and clamps to 60, where full
    // unwrapping would give 5, and -720 becomes -360 and clamps to -40, not 0.
    const Case cases[] = {
        {-370, -10}, {370, 10}, {350, 60},  // 180..360 is not unwrapped: it clamps to the top
        {-40, -40},  {60, 60},  {0, 0},      {-12.5f, -12.5f}, {45, 45},
        {-100, -40}, {100, 60}, {-720, -40}, {725, 60},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(OrbitCameraBase::ClampAngle(c.angle, -40, 60), c.expected) << c.angle;
}

TEST(OrbitCameraMotion, StaysWithinHalfTheAngleAndRepeatsEveryTwoAnglesOverSpeed) {
    for (float speed : {0.5f, 1.0f, 2.0f, 3.0f}) {
        for (float angle : {0.25f, 0.5f, 1.0f}) {
            SCOPED_TRACE(::testing::Message() << "speed " << speed << " angle " << angle);
            // At speed 2 and angle 0.5 the wave repeats every 0.5. The formula divides by the
            // speed, which is why zero speed has a test of its own.
            const float period = 2 * angle / speed;
            float lo = 1e9f, hi = -1e9f;
            // Samples run to 7.3, past the longest period here, 4 at speed 0.5 and angle 1, so
            // each combination sees at least one full wave.
            for (int i = 0; i <= 1000; ++i) {
                const float t = i * 0.0073f;
                const float m = OrbitCameraBase::CameraMotion(t, speed, angle);
                // ASSERT ends the test at the first bad sample; EXPECT could report thousands of
                // them.
                ASSERT_GE(m, -angle / 2 - 1e-5f) << t;
                ASSERT_LE(m, angle / 2 + 1e-5f) << t;
                ASSERT_NEAR(OrbitCameraBase::CameraMotion(t + period, speed, angle), m, 1e-4f) << t;
                lo = std::min(lo, m);
                hi = std::max(hi, m);
            }
            // The whole range is swept: low at the start of a period, high half way through.
            EXPECT_NEAR(OrbitCameraBase::CameraMotion(0, speed, angle), -angle / 2, 1e-6f);
            EXPECT_NEAR(OrbitCameraBase::CameraMotion(period / 2, speed, angle), angle / 2, 1e-5f);
            // Samples can miss the exact peaks. At speed 3 the value changes by about 0.022 on
            // average between two samples, hence the loose limit.
            EXPECT_NEAR(hi - lo, angle, 0.02f);
        }
    }
}

// Standing still at the low end, not at zero, matters to PlayerCamera's lean: the value for an
// angle of 0.25 is the factor its lean test expects.
TEST(OrbitCameraMotion, ZeroSpeedHoldsMinusHalfTheAngle) {
    for (float t : {0.0f, 0.3f, 17.0f, 1000.0f})
        EXPECT_FLOAT_EQ(OrbitCameraBase::CameraMotion(t, 0, 0.25f), -0.125f) << t;
}

class OrbitCameraTest : public ViewRig {};

TEST_F(OrbitCameraTest, ArmGoalIsTheCameraDistanceAboveTheHorizonAndShorterBelow) {
    struct Case {
        float pitch, goal, storedPitch;
    };
    // Below the horizon the goal is pitch / 30 + 2.5: -15 gives 2.0 and -30 gives 1.5. At -55 the
    // pitch is first clamped to -40, giving about 1.17; unclamped it would be 0.67.
    const Case cases[] = {
        {0, 2.5f, 0},
        {30, 2.5f, 30},
        {60, 2.5f, 60},
        {-15, 2.0f, -15},
        {-30, 1.5f, -30},
        {-40, -40.0f / 30 + 2.5f, -40},
        {-55, -40.0f / 30 + 2.5f, -40},  // kept within the limits first
    };
    makeControl();
    engine::SceneObject& target = makeTarget();
    auto& cam = makeCamera<PlayerCamera2>(&target);
    // The first frame reads the start angles from the camera's transform, so the pitch may be
    // written only after it, or it would be overwritten.
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        cam.y = c.pitch;
        settle(3);
        EXPECT_NEAR(cam.distance, c.goal, kTol);
        EXPECT_FLOAT_EQ(cam.y, c.storedPitch);
    }
}

// `reach` is how far behind the pivot the camera should end up, which scenery can make shorter
// than the arm length held in the distance field.
struct SightCase {
    const char* name;
    bool box;
    glm::vec3 center;
    int layer;
    bool trigger;
    float reach;
};

const SightCase kSightCases[] = {
    {"NothingBehind", false, {}, 0, false, 2.5f},
    // Near face 1.2 behind the pivot (which settles 1.5 above the target).
    {"SceneryAt1.2", true, {0, 1.5f, -1.7f}, kSceneryLayer, false, 1.2f},
    {"TriggerOnASightLayer", true, {0, 1.5f, -1.7f}, kSceneryLayer, true, 1.2f},
    {"BoxOnAnotherLayer", true, {0, 1.5f, -1.7f}, kSceneryLayer + 1, false, 2.5f},
    {"SceneryBeyondTheArm", true, {0, 1.5f, -3.5f}, kSceneryLayer, false, 2.5f},
};

class OrbitCameraSight : public ViewRig, public ::testing::WithParamInterface<SightCase> {};

TEST_P(OrbitCameraSight, SceneryOnTheMaskShortensTheArm) {
    const SightCase& c = GetParam();
    openScene("Town");
    makeControl();
    if (c.box) makeBox("Wall", c.center, glm::vec3(1), c.layer, c.trigger);
    engine::SceneObject& target = makeTarget();
    auto& cam = makeCamera<PlayerCamera2>(&target);
    cam.targetOffset = {0.3f, 1.5f, 0};
    // The line of sight alone: the sweep that follows it has tests of its own.
    cam.sweepMask = {};
    settle();

    expectVecNear(cam.targetPos, {0, 1.5f, 0}, kTol, "pivot offset");
    EXPECT_NEAR(cam.distance, 2.5f, kTol);
    expectSameRotation(cam.transform().rotation(), glm::quat(1, 0, 0, 0), "camera looks along +z");
    // Behind the pivot by the reach, 0.3 to the right, 0.1 toward the target.
    expectVecNear(cam.transform().position(), {0.3f, 1.5f, 0.1f - c.reach}, kTol, "camera");
}

INSTANTIATE_TEST_SUITE_P(Cases, OrbitCameraSight, ::testing::ValuesIn(kSightCases), [](const auto& info) {
    std::string n = info.param.name;
    // Test names may hold only letters, digits and underscores, so "SceneryAt1.2" becomes
    // "SceneryAt12".
    std::erase(n, '.');
    return n;
});

// A tilt of -10 is read back as 350. ClampAngle does not unwrap that value, so it clamps to the
// upper limit of 60, and the view swings over to look down. The camera ends at about 1.5 + 2.4 *
// sin 60° = 3.58 above the target.
TEST_F(OrbitCameraTest, ACameraTiltedUpAtStartReadsPitch350AndSwingsToLookDown) {
    makeControl();
    engine::SceneObject& target = makeTarget();
    auto& cam = makeCamera<PlayerCamera2>(&target, {-10, 30, 0});
    cam.targetOffset = {0, 1.5f, 0};
    EXPECT_NEAR(eulerOf(cam.object()).x, 350, kTol);

    frame();
    EXPECT_FLOAT_EQ(cam.y, 60);
    EXPECT_NEAR(cam.x, 30, kTol);
    EXPECT_GT(cam.ySmooth, 0);

    settle();
    EXPECT_NEAR(eulerOf(cam.object()).x, 60, 0.01f);
    EXPECT_NEAR(eulerOf(cam.object()).y, 30, 0.01f);
    // Above the pivot, looking down at it (the arm less the 0.1 toward the target).
    EXPECT_NEAR(cam.transform().position().y, 1.5f + (2.5f - 0.1f) * std::sin(glm::radians(60.0f)), 0.01f);
}

struct ModeCase {
    int mode;
    float dx, dy;  // change of x and y in the first frame
    float h, w;    // the input read, 0 when none
};

// From start angles of 30 and 20, the mouse row gives 0.5 * 150 * 0.02 = 1.5, so x becomes 31.5,
// and y falls by 0.75 to 19.25. The touch row gives 27 and 21.5. Modes 3 and 0 read no axis and
// leave both angles at their start.
TEST_F(OrbitCameraTest, ControlModeChoosesTheInputAndOtherModesStillSmooth) {
    // Every axis is fed; the values tell which pair the camera read.
    const ModeCase cases[] = {
        {packages::ControlManager::kMouse, 0.5f * 150 * 0.02f, -0.25f * 150 * 0.02f, 0.5f, 0.25f},
        {packages::ControlManager::kTouch, -1.0f * 150 * 0.02f, 0.5f * 150 * 0.02f, -1.0f, -0.5f},
        {3, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        // The smoothed fields build up from frame to frame, so each mode needs a new camera for
        // its first frame to be comparable.
        restart();
        makeControl(c.mode);
        engine::SceneObject& target = makeTarget();
        auto& cam = makeCamera<PlayerCamera2>(&target, {20, 30, 0});
        engine().input().setAxis("Mouse X", 0.5f);
        engine().input().setAxis("Mouse Y", 0.25f);
        engine().input().setAxis("Camera X", -1.0f);
        engine().input().setAxis("Camera Y", -0.5f);
        frame();

        EXPECT_NEAR(cam.x, 30 + c.dx, kTol);
        EXPECT_NEAR(cam.y, 20 + c.dy, kTol);
        float v = 0;
        // The expected value is a single smoothing step from rest toward a fifth of the input. `v`
        // carries the velocity from call to call, so it goes back to 0 before the second one.
        EXPECT_FLOAT_EQ(cam.xSmooth2, SmoothDamp::step(0, c.h / 5, v, 0.1f, kFrame));
        v = 0;
        EXPECT_FLOAT_EQ(cam.ySmooth2, SmoothDamp::step(0, c.w / 5, v, 0.1f, kFrame));
        // Smoothing and zoom go on in every mode.
        EXPECT_GT(cam.xSmooth, 0);
        EXPECT_GT(cam.ySmooth, 0);
        // The arm starts at 10, so anything below that shows the zoom has begun.
        EXPECT_LT(cam.distance, 10);
    }
}

TEST_F(OrbitCameraTest, PushingUpLowersThePitchDownToTheLimit) {
    makeControl();
    engine::SceneObject& target = makeTarget();
    auto& cam = makeCamera<PlayerCamera2>(&target, {20, 0, 0});
    engine().input().setAxis("Mouse Y", 1);
    frame();
    // A full push takes 1 * 150 * 0.02 = 3 degrees off per frame, so 20 becomes 17 and the limit
    // of -40 is reached after 20 frames.
    EXPECT_NEAR(cam.y, 17, kTol);
    settle(2);
    EXPECT_FLOAT_EQ(cam.y, -40);
    EXPECT_NEAR(cam.distance, -40.0f / 30 + 2.5f, kTol);
}

TEST_F(OrbitCameraTest, AHeldClockHoldsTheViewWhileInputStillTurnsTheGoals) {
    makeControl();
    engine::SceneObject& target = makeTarget({TargetSetup{{0, 0, 0}, true, true, {2, 0, 0}}});
    auto& cam = makeCamera<PlayerCamera2>(&target, {20, 30, 0});
    cam.targetOffset = {0.2f, 1.5f, 0};
    settle(2);
    const glm::vec3 position = cam.transform().position();
    const glm::quat rotation = cam.transform().rotation();

    // With the time scale at 0 the smoothing cannot advance, but the input step does not depend on
    // the clock. Ten frames add 10 * 3 = 30 to x and 10 * 1.5 = 15 to y, which is why the view
    // later settles near 60 and 35.
    engine().time().setTimeScale(0);
    engine().input().setAxis("Mouse X", 1);
    engine().input().setAxis("Mouse Y", -0.5f);
    const float x0 = cam.x, y0 = cam.y;
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_NEAR(cam.x, x0 + 10 * 3.0f, kTol);
    EXPECT_NEAR(cam.y, y0 + 10 * 1.5f, kTol);
    expectVecNear(cam.transform().position(), position, 1e-5f, "position held");
    expectSameRotation(cam.transform().rotation(), rotation, "rotation held");

    engine().input().setAxis("Mouse X", 0);
    engine().input().setAxis("Mouse Y", 0);
    engine().time().setTimeScale(1);
    // The goals moved while the clock was held, so the first running frame must already shift the
    // camera toward them.
    frame();
    EXPECT_GT(glm::length(cam.transform().position() - position), 1e-3f) << "the view swings once time runs";
    settle(2);
    // The moving target sways the view a little around the new angles.
    EXPECT_NEAR(eulerOf(cam.object()).y, 60, 1.5f);
    EXPECT_NEAR(eulerOf(cam.object()).x, 35, 1.0f);
}

TEST_F(OrbitCameraTest, PlayerCameraLeansInProportionToSpeedAndLevelsAtRest) {
    makeControl();
    engine::SceneObject& target = makeTarget({TargetSetup{{0, 0, 0}, true, false, {4, 0, 0}}});
    auto& cam = makeCamera<PlayerCamera>(&target, {20, 0, 0});
    settle(3);
    EXPECT_GT(target.transform().position().x, 10) << "the body moves";
    // The lean is the held sway value, -0.125, times the body's speed of 4, so -0.5 degrees. Read
    // back as an Euler angle that is 359.5.
    EXPECT_NEAR(cam.zSmooth, -(0.25f / 2) * 4, kTol);
    EXPECT_NEAR(eulerOf(cam.object()).z, 360 - 0.5f, 0.01f);

    target.getComponent<engine::Rigidbody>()->setVelocity(glm::vec3(0));
    settle(2);
    EXPECT_NEAR(cam.zSmooth, 0, kTol);
}

TEST_F(OrbitCameraTest, PlayerCamera2SwaysItsRollWithAMovingBody) {
    makeControl();
    engine::SceneObject& target = makeTarget({TargetSetup{{0, 0, 0}, true, false, {4, 0, 0}}});
    auto& cam = makeCamera<PlayerCamera2>(&target, {20, 0, 0});
    settle(2);
    // The phase of the wave is not known after settling, so the extremes are collected over 60
    // frames. Passing both 0.5 and -0.5 rules out a constant lean like PlayerCamera's.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60; ++i) {
        frame();
        lo = std::min(lo, cam.zSmooth);
        hi = std::max(hi, cam.zSmooth);
    }
    // A wave of +-1 degree at speed 4, somewhat flattened by the smoothing; no steady lean.
    EXPECT_GT(hi, 0.5f);
    EXPECT_LT(lo, -0.5f);
}

// NAN stands for "wherever the arm puts it". It compares unequal even to itself, so it has to be
// tested with std::isnan.
struct HeightCase {
    const char* scene;
    bool playerCamera;  // else PlayerCamera2
    float targetY;
    float expectedY;  // NAN: not clamped
};

TEST_F(OrbitCameraTest, PlayerCameraKeepsItsHeightWithinTheTownsLimits) {
    const HeightCase cases[] = {
        {"City", true, 200, 100},
        {"City", true, 40, NAN},
        // A player below the streets (on the beach) stays in view: the floor is their own height.
        {"City", true, 1.2f, NAN},
        {"Town", true, 0, NAN},
        {"City", false, 0, NAN},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scene << (c.playerCamera ? " PlayerCamera" : " PlayerCamera2")
                                          << " target at " << c.targetY);
        restart();
        openScene(c.scene);
        // In "City" the camera's start does nothing without a save system. Passing false means no
        // saved place, so the target is not moved from where the case puts it.
        makeSaveSystem(false);
        makeControl();
        engine::SceneObject& target = makeTarget({5, c.targetY, 7});
        // The cast gives the conditional a common type, since neither camera type converts to the
        // other.
        OrbitCameraBase& cam =
            c.playerCamera ? static_cast<OrbitCameraBase&>(makeCamera<PlayerCamera>(&target, {20, 45, 0}))
                           : makeCamera<PlayerCamera2>(&target, {20, 45, 0});
        cam.targetOffset = {0.25f, 1.5f, 0};
        settle(2);

        // The unlimited position is worked out from the camera's own fields. Its x and z must
        // match even in the capped case, as the limit changes the height alone: a target at 200
        // gives a camera at exactly 100, while one at 40 leaves it near 42.3.
        const glm::vec3 free = armPosition(cam, target.transform().position(), cam.distance);
        const glm::vec3 at = cam.transform().position();
        EXPECT_NEAR(at.x, free.x, kTol);
        EXPECT_NEAR(at.z, free.z, kTol);
        EXPECT_NEAR(at.y, std::isnan(c.expectedY) ? free.y : c.expectedY, kTol);
    }
}

// `distanceEases` separates an update that stops after the zoom from one that stops before it.
struct FailureCase {
    const char* name;
    bool target, body, control;
    bool distanceEases;
};

TEST_F(OrbitCameraTest, WithoutWhatItNeedsTheLateUpdateLeavesTheViewAlone) {
    const FailureCase cases[] = {
        {"NoTarget", false, true, true, false},
        {"TargetWithoutBody", true, false, true, true},  // stops after the zoom
        {"NoControlManager", true, true, false, false},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        if (c.control) makeControl();
        // The target is made in every case, and "NoTarget" only withholds it from the camera. Its
        // velocity and the mouse input give the view reasons to move, so a view that stays put is
        // not just an idle one.
        engine::SceneObject& target = makeTarget({TargetSetup{{0, 0, 4}, c.body, true, {3, 0, 0}}});
        auto& cam = makeCamera<PlayerCamera2>(c.target ? &target : nullptr, {20, 30, 0}, {1, 2, 3});
        engine().input().setAxis("Mouse X", 1);
        const glm::quat rotation = cam.transform().rotation();
        settle(2);

        expectVecNear(cam.transform().position(), {1, 2, 3}, 0, "position");
        expectSameRotation(cam.transform().rotation(), rotation, "rotation");
        EXPECT_EQ(cam.xSmooth, 0);
        EXPECT_EQ(cam.ySmooth, 0);
        EXPECT_EQ(cam.targetPos, glm::vec3(0));
        if (c.distanceEases) {
            EXPECT_NEAR(cam.distance, 2.5f, kTol);
        } else {
            // An exact 10 is the starting arm length, so the zoom has not taken even one step.
            EXPECT_EQ(cam.distance, 10);
        }
    }
}

TEST_F(OrbitCameraTest, ADestroyedTargetFreezesTheView) {
    makeControl();
    engine::SceneObject& target = makeTarget();
    auto& cam = makeCamera<PlayerCamera2>(&target, {20, 30, 0});
    settle(1);
    world().destroy(target);
    // The values to hold are recorded a frame after the destroy call, so the frame in which the
    // target goes is not part of the comparison. After that they must stay exactly equal despite
    // the mouse input.
    frame();
    const glm::vec3 position = cam.transform().position();
    const float xSmooth = cam.xSmooth, distance = cam.distance;
    engine().input().setAxis("Mouse X", 1);
    settle(1);
    EXPECT_EQ(cam.transform().position(), position);
    EXPECT_EQ(cam.xSmooth, xSmooth);
    EXPECT_EQ(cam.distance, distance);
}

// Moves its object along x in the per-frame update, as the character and the vehicles do.
class Walker : public engine::Component {
  public:
    float step = 0.05f;
    // Moves by a fixed step per frame, whatever the frame time.
    void update() override { transform().setPosition(transform().position() + glm::vec3(step, 0, 0)); }
};

class OrbitCameraOrder : public ViewRig {
  protected:
    // The base call keeps the rig's own component types registered; without it only Walker would
    // be added here.
    void registerTypes(engine::TypeRegistry& types) override {
        ViewRig::registerTypes(types);
        types.add<Walker>("Walker");
    }
};

TEST_F(OrbitCameraOrder, TheCameraFollowsTheTargetsFinalPositionOfTheFrame) {
    makeControl();
    engine::SceneObject& target = makeTarget();
    // The camera exists before the walker: its late update still comes after the walker's update.
    auto& cam = makeCamera<PlayerCamera2>(&target, {20, 30, 0});
    cam.targetOffset = {0, 1.5f, 0};
    target.addComponent<Walker>();
    settle(1);
    for (int i = 0; i < 5; ++i) {
        frame();
        const glm::vec3 expected = armPosition(cam, target.transform().position(), cam.distance);
        // A camera that used the target's place from before this frame's update would be 0.05 off
        // on x, 500 times the tolerance.
        expectVecNear(cam.transform().position(), expected, 1e-4f, "camera against this frame's target");
    }
}

}  // namespace
}  // namespace game::testing
