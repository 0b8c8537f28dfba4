/*
 * Builds a person as a tree of joints carrying simple shapes, then poses those joints from the
 * animator's bools, the seating state and the distance moved. start() settles the look, builds the
 * tree and applies a first pose; after that lateUpdate() drives the figure. There motion_ measures
 * the movement, target() works out the pose wanted now, pose_ is blended towards it, and apply()
 * writes it to the joints. The somersault's angle and lift travel beside the pose in saltoAngle_
 * and lift_, unblended. The look must be final before build(), and build() must run before
 * apply(), which dereferences the joints.
 */
#include "game/look/PersonFigure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/runtime/EngineConfig.h"
#include "game/look/FigureBuilder.h"
#include "game/look/RidingPose.h"
#include "packages/traffic/VehicleBoarding.h"

namespace game {

namespace {
using engine::ShapeKind;
constexpr float kTwoPi = glm::two_pi<float>();
// How quickly a pose gives way to the next (per second): quick enough for a jump.
constexpr float kBlend = 20.0f;

// Folds v into h. The result depends on the order of the calls, so the same values mixed in
// another order give another hash.
std::uint32_t mix(std::uint32_t h, std::uint32_t v) {
    h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

// Apart from saltoTime, which target() reads as it goes, these fields count only while start()
// picks the look and builds the shapes; a later change does not alter a figure already built.
void PersonFigure::reflect(engine::TypeBuilder<PersonFigure>& b) {
    b.field("skin", &PersonFigure::skin)
        .field("hair", &PersonFigure::hair)
        .field("shirt", &PersonFigure::shirt)
        .field("trousers", &PersonFigure::trousers)
        .field("shoes", &PersonFigure::shoes)
        .field("jacket", &PersonFigure::jacket)
        .field("hairStyle", &PersonFigure::hairStyle)
        .field("top", &PersonFigure::top)
        .field("bottom", &PersonFigure::bottom)
        .field("stature", &PersonFigure::stature)
        .field("girth", &PersonFigure::girth)
        .field("varied", &PersonFigure::varied)
        .field("saltoTime", &PersonFigure::saltoTime);
}

void PersonFigure::start() {
    animator_ = object().getComponent<engine::Animator>();
    boarding_ = object().getComponent<packages::VehicleBoarding>();
    if (varied) pickLook();
    build();
    motion_.advance(transform(), 0);
    apply();
}

// Hashes seed, object name and starting place into one number and overwrites the look fields with
// what it yields, so values set beforehand are lost. The same seed, name and place give the same
// person again.
void PersonFigure::pickLook() {
    const auto* config = findService<engine::EngineConfig>();
    std::uint32_t h = config ? config->seed : 1u;
    // Going through unsigned char gives bytes above 127 the same value whether or not plain char
    // is signed.
    for (char c : object().name()) h = mix(h, static_cast<unsigned char>(c));
    const glm::vec3 at = transform().position();
    // Places count in quarter units: x = 2.3 gives 9 and x = 2.6 gives 10. The step through
    // int32_t matters for negative coordinates, since converting a negative float straight to an
    // unsigned type is undefined.
    h = mix(h, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(at.x * 4))));
    h = mix(h, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(at.z * 4))));
    const PersonLook look = PersonLook::pick(h);
    skin = look.skin;
    hair = look.hair;
    shirt = look.shirt;
    trousers = look.trousers;
    shoes = look.shoes;
    jacket = look.jacket;
    hairStyle = look.hairStyle;
    top = look.top;
    bottom = look.bottom;
    stature = look.stature;
    girth = look.girth;
}

// Each joint is placed relative to its parent, and limb shapes hang below their joint, so turning
// a joint swings what lies beneath it. Girth widens shapes but leaves the joints' heights alone;
// the lengths come from stature, through the root's scale.
void PersonFigure::build() {
    using B = FigureBuilder;
    Joints& j = joints_;
    // Broader people have thicker limbs too, but less so than their bodies are broader.
    const float body = girth, limb = 0.5f + 0.5f * girth;
    const bool jacketed = top == TopStyle::Jacket;
    // A jacket counts as sleeved too; only the T-shirt leaves the forearms in skin colour.
    const bool sleeved = top != TopStyle::TShirt;
    const bool skirt = bottom == BottomStyle::Skirt;
    const bool bareShins = skirt || bottom == BottomStyle::Shorts;
    const glm::vec3 torso = jacketed ? jacket : shirt;
    j.root = &B::root(transform());
    j.root->setLocalScale(glm::vec3(stature));
    j.hips = &B::joint(*j.root, "Hips", {0, kHipHeight, 0});
    B::shape(*j.hips, ShapeKind::Box, {0.32f * body, 0.18f, 0.2f * body}, {0, 0.02f, 0}, trousers);
    if (skirt)
        B::shape(*j.hips, ShapeKind::Cylinder, {0.44f * body, 0.4f, 0.32f * body}, {0, -0.14f, 0}, trousers);
    j.spine = &B::joint(*j.hips, "Spine", {0, 0.06f, 0});
    B::shape(*j.spine, ShapeKind::Box, {0.38f * body, 0.5f, 0.22f * body}, {0, 0.24f, 0}, torso);
    // An open jacket shows the shirt down its front.
    if (jacketed)
        B::shape(*j.spine, ShapeKind::Box, {0.1f, 0.44f, 0.02f}, {0, 0.25f, 0.11f * body + 0.005f}, shirt);
    j.neck = &B::joint(*j.spine, "Neck", {0, 0.5f, 0});
    B::shape(*j.neck, ShapeKind::Sphere, {0.23f, 0.26f, 0.24f}, {0, 0.15f, 0.01f}, skin);
    switch (hairStyle) {
        case HairStyle::Short:
            B::shape(*j.neck, ShapeKind::Sphere, {0.25f, 0.16f, 0.26f}, {0, 0.22f, -0.015f}, hair);
            break;
        case HairStyle::Long:
            B::shape(*j.neck, ShapeKind::Sphere, {0.25f, 0.16f, 0.26f}, {0, 0.22f, -0.015f}, hair);
            B::shape(*j.neck, ShapeKind::Box, {0.24f, 0.32f, 0.07f}, {0, 0.1f, -0.1f}, hair);
            break;
        case HairStyle::Bun:
            B::shape(*j.neck, ShapeKind::Sphere, {0.25f, 0.16f, 0.26f}, {0, 0.22f, -0.015f}, hair);
            B::shape(*j.neck, ShapeKind::Sphere, {0.11f, 0.11f, 0.11f}, {0, 0.27f, -0.11f}, hair);
            break;
        case HairStyle::Bald:
            break;
        case HairStyle::Cap:
            // The cap takes the jacket's colour even when the top is no jacket.
            B::shape(*j.neck, ShapeKind::Cylinder, {0.26f, 0.1f, 0.27f}, {0, 0.27f, -0.005f}, jacket);
            B::shape(*j.neck, ShapeKind::Box, {0.2f, 0.02f, 0.13f}, {0, 0.235f, 0.13f}, jacket);
            break;
    }
    // Index 0 is the left side, at negative x; apply() relies on the same order for its mirrored
    // angles.
    for (int s = 0; s < 2; ++s) {
        const float side = s == 0 ? -1.0f : 1.0f;
        j.shoulder[s] = &B::joint(*j.spine, s == 0 ? "ShoulderL" : "ShoulderR",
                                  {side * (0.19f * body + 0.05f), 0.45f, 0});
        B::shape(*j.shoulder[s], ShapeKind::Capsule, {0.11f * limb, 0.32f, 0.11f * limb}, {0, -0.13f, 0},
                 torso);
        j.elbow[s] = &B::joint(*j.shoulder[s], s == 0 ? "ElbowL" : "ElbowR", {0, -0.28f, 0});
        B::shape(*j.elbow[s], ShapeKind::Capsule, {0.09f * limb, 0.32f, 0.09f * limb}, {0, -0.14f, 0},
                 sleeved ? torso : skin);
        // A sleeve covers the whole forearm shape, so a hand is added in skin colour; a bare
        // forearm needs none.
        if (sleeved) B::shape(*j.elbow[s], ShapeKind::Sphere, {0.09f, 0.1f, 0.09f}, {0, -0.3f, 0}, skin);
        j.hip[s] = &B::joint(*j.hips, s == 0 ? "HipL" : "HipR", {side * 0.1f * body, -0.02f, 0});
        B::shape(*j.hip[s], ShapeKind::Capsule, {0.15f * limb, 0.5f, 0.15f * limb}, {0, -0.22f, 0},
                 skirt ? skin : trousers);
        j.knee[s] = &B::joint(*j.hip[s], s == 0 ? "KneeL" : "KneeR", {0, -0.45f, 0});
        B::shape(*j.knee[s], ShapeKind::Capsule, {0.12f * limb, 0.47f, 0.12f * limb}, {0, -0.22f, 0},
                 bareShins ? skin : trousers);
        // The heights add up to the ground: 0.95 - 0.02 - 0.45 - 0.44 = 0.04, half the shoe's
        // height of 0.08, so the soles rest at the root's origin. Changing one leg length or
        // kHipHeight means adjusting the others.
        B::shape(*j.knee[s], ShapeKind::Box, {0.12f, 0.08f, 0.26f}, {0, -0.44f, 0.05f}, shoes);
    }
    built_ = true;
}

// Standing up also drops the mount, so a later ridingPose() cannot pick up the pose of a former
// one.
void PersonFigure::setSeated(bool seated, engine::SceneObject* mount) {
    seatedBy_ = seated;
    mount_ = seated ? mount : nullptr;
}

// The mount given to setSeated() goes before the boarded vehicle. Null comes back when neither is
// there or the carrier has no RidingPose, and target() then uses the chair's angles.
const RidingPose* PersonFigure::ridingPose() const {
    const engine::SceneObject* mount = seatedBy_ ? mount_.get() : nullptr;
    if (!mount && boarding_ && boarding_->sit) mount = boarding_->vehicle();
    return mount ? mount->getComponent<RidingPose>() : nullptr;
}

// Without an animator each bool reads as false.
bool PersonFigure::bool_(const char* name) const {
    return animator_ && animator_->getBool(name);
}

// The first state that applies wins, in the order somersault, boxing, seated, airborne, strides,
// rest; each starts from the resting values and replaces only what it needs. Besides returning a
// pose it updates saltoStart_, saltoAngle_, lift_ and the stride's phase, so it should run once a
// frame.
PersonFigure::Pose PersonFigure::target(float dt, float moved) {
    const float t = world().time().time();
    Pose p;
    // At rest: a slow breath through the chest and the arms.
    const float breath = std::sin(t * kTwoPi * 0.25f);
    // One breath lasts four seconds, and the arms' spread drifts between 4.5 and 7.5 degrees.
    p.lean = 1.5f * breath;
    p.armSpread = 6 + 1.5f * breath;
    p.hipsY = kHipHeight + 0.004f * breath;
    for (int s = 0; s < 2; ++s) p.elbow[s] = 8;

    // The somersault: once over its time from when the bool came on, whatever else is set.
    const bool salto = bool_("Salto");
    // A negative start means no somersault is under way. The time is taken only on the first frame
    // of the bool, and the bool must go off before another can begin.
    if (salto && saltoStart_ < 0) saltoStart_ = t;
    if (!salto) saltoStart_ = -1;
    saltoAngle_ = 0;
    lift_ = 0;
    if (salto) {
        // The floor of 0.01 avoids dividing by zero. With saltoTime 3, 0.75 seconds in, u is 0.25,
        // eased is 0.156 and the angle about 56 degrees. While the bool stays on past the end, u
        // holds at 1: a full turn, no lift, arms raised.
        const float u = std::clamp((t - saltoStart_) / std::max(saltoTime, 0.01f), 0.0f, 1.0f);
        const float eased = u * u * (3 - 2 * u);
        saltoAngle_ = 360.0f * eased;
        const float tuck = std::sin(glm::pi<float>() * u);
        lift_ = 0.9f * tuck;
        for (int s = 0; s < 2; ++s) {
            p.hip[s] = 110 * tuck;
            p.knee[s] = 130 * tuck;
            p.shoulder[s] = 60 + 100 * (1 - tuck);
            p.elbow[s] = 40 * tuck;
        }
        p.lean = 20 * tuck;
        return p;
    }
    if (bool_("Box")) {
        // A guard with both fists up, one punch after the other.
        const float jab = std::sin(t * kTwoPi * 1.25f);
        for (int s = 0; s < 2; ++s) {
            // The left fist takes the sine's positive half and the right its negative half, so one
            // is out while the other guards. At full reach the shoulder goes from 70 to 90 degrees
            // and the elbow opens from 115 to 10.
            const float out = std::max(0.0f, s == 0 ? jab : -jab);
            p.shoulder[s] = 70 + 20 * out;
            p.elbow[s] = 115 - 105 * out;
            p.hip[s] = s == 0 ? 12 : -8;
            p.knee[s] = 18;
        }
        p.armSpread = 12;
        p.lean = 8 + 6 * std::abs(jab);
        p.hipsY = kHipHeight - 0.04f;
        return p;
    }

    const bool seated = seatedBy_ || (boarding_ && boarding_->sit) || bool_("Riding");
    const RidingPose* riding = seated ? ridingPose() : nullptr;
    // Standing aboard (at a boat's wheel), the person stays at rest whatever the deck does.
    if (riding && riding->standing) return p;
    if (seated) {
        using Chair = RidingPose::Chair;
        for (int s = 0; s < 2; ++s) {
            p.hip[s] = riding ? riding->hip : Chair::hip;
            p.knee[s] = riding ? riding->knee : Chair::knee;
            p.shoulder[s] = riding ? riding->shoulder : Chair::shoulder;
            p.elbow[s] = riding ? riding->elbow : Chair::elbow;
        }
        p.legSpread = riding ? riding->legSpread : Chair::legSpread;
        p.legTurn = riding ? riding->legTurn : Chair::legTurn;
        p.lean = riding ? riding->lean : Chair::lean;
        p.hipsY = kSeatHeight;
        return p;
    }

    // Needs an animator: without one, Grounded would read as false although nothing is known of
    // the ground.
    const bool airborne = animator_ && !bool_("Grounded") && (bool_("Jumping") || bool_("Falling"));
    if (airborne) {
        for (int s = 0; s < 2; ++s) {
            p.hip[s] = s == 0 ? 55 : 30;
            p.knee[s] = s == 0 ? 80 : 60;
            p.shoulder[s] = 150;
            p.elbow[s] = 15;
        }
        p.armSpread = 18;
        return p;
    }

    // Strides: on a treadmill by the clock, elsewhere by the ground covered.
    const bool treadRun = bool_("Run");
    const bool treadWalk = !treadRun && bool_("Walk");
    float speed = motion_.speed();
    bool running = animator_ ? bool_("Running") : speed > kRunSpeed;
    if (treadRun || treadWalk) {
        running = treadRun;
        speed = treadRun ? kTreadmillRun : kTreadmillWalk;
        // The belt's speed stands in for the ground covered: running at 3.5 for a sixtieth of a
        // second counts as about 0.058.
        moved = speed * dt;
    }
    const float stride = running ? kRunStride : kWalkStride;
    // The phase is turned before the early return below, so even movement too slow to show is
    // passed on to it.
    motion_.turnPhase(moved, stride, kTwoPi);
    // The swing grows with the speed, so that a person coming to a halt lowers the legs.
    const float amount = std::clamp(speed / 1.0f, 0.0f, 1.0f);
    if (amount <= 0.01f) return p;
    const float legAmp = (running ? 42.0f : 26.0f) * amount;
    const float kneeAmp = (running ? 85.0f : 40.0f) * amount;
    const float armAmp = (running ? 50.0f : 22.0f) * amount;
    const float swingNow = std::sin(motion_.phase());
    // The cosine is the sine's rate of change, so it is positive while the left leg moves forward.
    // Walking at full amount with phase 0, the left knee bends 45 degrees and the right 5; a
    // quarter turn later the left hip is at 26 and both knees at 5.
    const float lift = std::cos(motion_.phase());
    for (int s = 0; s < 2; ++s) {
        const float sign = s == 0 ? 1.0f : -1.0f;
        p.hip[s] = sign * legAmp * swingNow + (running ? 8.0f * amount : 0.0f);
        // The knee bends while its leg swings forward, under the body.
        p.knee[s] = kneeAmp * std::max(0.0f, sign * lift) + 5 * amount;
        // Each arm goes with the other side's leg.
        p.shoulder[s] = -sign * armAmp * swingNow;
        p.elbow[s] = running ? 85 : 15 + 10 * amount;
    }
    p.lean = (running ? 12.0f : 3.0f) * amount + 1.0f * std::sin(t * kTwoPi * 0.25f);
    p.hipsY = kHipHeight - (running ? 0.05f : 0.02f) * amount * std::abs(lift);
    return p;
}

void PersonFigure::apply() {
    Joints& j = joints_;
    const Pose& p = pose_;
    j.hips->setLocalPosition({0, p.hipsY + lift_, 0});
    // A backward somersault: the chest goes up and back over the head.
    j.hips->setLocalRotation(glm::angleAxis(glm::radians(-saltoAngle_), glm::vec3(1, 0, 0)));
    j.spine->setLocalRotation(glm::angleAxis(glm::radians(p.lean), glm::vec3(1, 0, 0)));
    // The neck takes back half the torso's lean: at a lean of 12 the head tips only 6 degrees.
    j.neck->setLocalRotation(glm::angleAxis(glm::radians(p.head - 0.5f * p.lean), glm::vec3(1, 0, 0)));
    for (int s = 0; s < 2; ++s) {
        const float out = s == 0 ? -1.0f : 1.0f;
        j.shoulder[s]->setLocalRotation(spread(out * p.armSpread) * swing(p.shoulder[s]));
        j.elbow[s]->setLocalRotation(swing(p.elbow[s]));
        // Quaternion products act from right to left: the leg swings first, then turns out, then
        // spreads. The factor out mirrors the last two, so positive angles move both legs outward.
        j.hip[s]->setLocalRotation(spread(out * p.legSpread) * turn(out * p.legTurn) * swing(p.hip[s]));
        j.knee[s]->setLocalRotation(swing(-p.knee[s]));
    }
}

void PersonFigure::lateUpdate() {
    // Before start() has built the figure the joint pointers are null.
    if (!built_) return;
    const float dt = world().time().deltaTime();
    const float moved = motion_.advance(transform(), dt);
    const Pose next = target(dt, std::abs(moved));
    // Out of every view the stride still follows the ground; only the posing waits.
    if (!motion_.seen(*this)) {
        // Taking the new pose whole keeps pose_ current, so a figure coming back into view does
        // not blend from a stale one. The joints keep their old rotations until then.
        pose_ = next;
        return;
    }
    // The exponential makes the blend independent of the frame rate: k is about 0.28 at 60 frames
    // a second and 0.49 at 30, and two steps of the first leave the same gap as one of the second.
    // A dt of 0 gives 0.
    const float k = 1.0f - std::exp(-dt * kBlend);
    pose_.hipsY = approach(pose_.hipsY, next.hipsY, k);
    pose_.lean = approach(pose_.lean, next.lean, k);
    pose_.head = approach(pose_.head, next.head, k);
    pose_.legSpread = approach(pose_.legSpread, next.legSpread, k);
    pose_.legTurn = approach(pose_.legTurn, next.legTurn, k);
    pose_.armSpread = approach(pose_.armSpread, next.armSpread, k);
    for (int s = 0; s < 2; ++s) {
        pose_.hip[s] = approach(pose_.hip[s], next.hip[s], k);
        pose_.knee[s] = approach(pose_.knee[s], next.knee[s], k);
        pose_.shoulder[s] = approach(pose_.shoulder[s], next.shoulder[s], k);
        pose_.elbow[s] = approach(pose_.elbow[s], next.elbow[s], k);
    }
    apply();
}

}  // namespace game
