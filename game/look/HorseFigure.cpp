/*
 * Builds a horse from joints and shapes at start, then poses it every frame. Each lateUpdate
 * measures the ground covered, picks a gait from the animator's bools or the speed, and turns a
 * stride phase on by that distance. The phase gives target angles for legs, body and neck, and the
 * stored angles ease towards them. The joints are written only while a camera sees the horse, but
 * the stored angles keep moving regardless.
 */
#include "game/look/HorseFigure.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/ShapeRenderer.h"
#include "game/look/FigureBuilder.h"
#include "game/look/PersonFigure.h"
#include "packages/horse/Horse.h"

namespace game {

namespace {
using engine::ShapeKind;
constexpr float kTwoPi = glm::two_pi<float>();
// Easing rate per second: at 20, a frame of 0.05 s covers 1 - e^-1, about 63%, of the way left.
constexpr float kBlend = 20.0f;
constexpr float kBodyHeight = 1.2f;
// Degrees forward from upright. The head hangs on the neck, so its angle adds: 35 + 15 puts the
// face 50 degrees below level.
constexpr float kNeckStanding = 35;
constexpr float kHeadStanding = 15;

// Positive tips the top forward and the nose down, the opposite sign to swing, which is meant for
// hanging limbs.
glm::quat pitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}
}  // namespace

void HorseFigure::reflect(engine::TypeBuilder<HorseFigure>& b) {
    b.field("coat", &HorseFigure::coat)
        .field("mane", &HorseFigure::mane)
        .field("hooves", &HorseFigure::hooves)
        .field("legs", &HorseFigure::legs);
}

// Each share is added to the phase before the sine. In a walk at phase 0.25 the hind left (0) is
// furthest forward and the hind right (0.5) furthest back.
const std::array<float, 4>& HorseFigure::offsets(Gait gait) {
    // Front left, front right, hind left, hind right.
    static const std::array<float, 4> kStand{0, 0, 0, 0};
    // Four beats: hind left, front left, hind right, front right.
    static const std::array<float, 4> kWalk{0.25f, 0.75f, 0.0f, 0.5f};
    // Diagonal pairs: front left with hind right, front right with hind left.
    static const std::array<float, 4> kTrot{0.0f, 0.5f, 0.5f, 0.0f};
    // The hinds close together, then the fronts.
    static const std::array<float, 4> kGallop{0.42f, 0.54f, 0.0f, 0.12f};
    switch (gait) {
        case Gait::Walk:
            return kWalk;
        case Gait::Trot:
            return kTrot;
        case Gait::Gallop:
            return kGallop;
        case Gait::Stand:
            break;
    }
    return kStand;
}

// A trot at 2.6 metres a second thus makes one cycle a second. Stand shares the walk's length, as
// the phase is divided by it and zero would break that.
float HorseFigure::stride(Gait gait) {
    switch (gait) {
        case Gait::Walk:
            return 1.7f;
        case Gait::Trot:
            return 2.6f;
        case Gait::Gallop:
            return 4.5f;
        case Gait::Stand:
            break;
    }
    return 1.7f;
}

// The joints must exist before they are posed. The first advance records where the horse stands,
// so that the next one measures from there, and a dt of 0 makes pose take its targets at once.
void HorseFigure::start() {
    animator_ = object().getComponent<engine::Animator>();
    horse_ = object().getComponent<packages::Horse>();
    build();
    motion_.advance(transform(), 0);
    pose(0, 0);
}

void HorseFigure::build() {
    using B = FigureBuilder;
    Joints& j = joints_;
    j.root = &B::root(transform());
    j.body = &B::joint(*j.root, "Body", {0, kBodyHeight, 0});
    B::shape(*j.body, ShapeKind::Capsule, {0.62f, 0.64f, 1.7f}, {0, 0, 0}, coat);
    j.neck = &B::joint(*j.body, "Neck", {0, 0.16f, 0.68f});
    B::shape(*j.neck, ShapeKind::Capsule, {0.26f, 0.86f, 0.36f}, {0, 0.36f, 0}, coat);
    B::shape(*j.neck, ShapeKind::Box, {0.07f, 0.78f, 0.1f}, {0, 0.38f, -0.17f}, mane);
    j.head = &B::joint(*j.neck, "Head", {0, 0.76f, 0});
    B::shape(*j.head, ShapeKind::Box, {0.22f, 0.26f, 0.62f}, {0, 0.02f, 0.22f}, coat);
    B::shape(*j.head, ShapeKind::Box, {0.05f, 0.13f, 0.05f}, {-0.07f, 0.19f, 0.0f}, coat);
    B::shape(*j.head, ShapeKind::Box, {0.05f, 0.13f, 0.05f}, {0.07f, 0.19f, 0.0f}, coat);
    j.tail = &B::joint(*j.body, "Tail", {0, 0.2f, -0.85f});
    B::shape(*j.tail, ShapeKind::Capsule, {0.12f, 0.7f, 0.14f}, {0, -0.3f, 0}, mane);
    static const char* kUpper[] = {"LegFL", "LegFR", "LegHL", "LegHR"};
    static const char* kLower[] = {"ShinFL", "ShinFR", "ShinHL", "ShinHR"};
    for (int l = 0; l < 4; ++l) {
        // Even indices are left legs, and the first two are front legs, matching the order of Leg.
        const float x = (l % 2 == 0) ? -0.19f : 0.19f;
        const float z = l < 2 ? 0.6f : -0.62f;
        j.upper[l] = &B::joint(*j.body, kUpper[l], {x, -0.2f, z});
        B::shape(*j.upper[l], ShapeKind::Capsule, {0.17f, 0.56f, 0.2f}, {0, -0.22f, 0}, coat);
        // The shin is a child of the upper leg and turns with it, so lower angles are relative to
        // the upper ones.
        j.lower[l] = &B::joint(*j.upper[l], kLower[l], {0, -0.5f, 0});
        B::shape(*j.lower[l], ShapeKind::Capsule, {0.11f, 0.48f, 0.11f}, {0, -0.22f, 0}, legs);
        B::shape(*j.lower[l], ShapeKind::Box, {0.14f, 0.08f, 0.16f}, {0, -0.46f, 0.01f}, hooves);
    }
    built_ = true;
}

bool HorseFigure::bool_(const char* name) const {
    return animator_ && animator_->getBool(name);
}

void HorseFigure::pose(float dt, float moved) {
    const float t = world().time().time();
    const float speed = motion_.speed();
    // The fastest bool set wins. With none set, or no animator, moving faster than 0.3 still gives
    // a walk.
    if (bool_("Gallop"))
        gait_ = Gait::Gallop;
    else if (bool_("Trot"))
        gait_ = Gait::Trot;
    else if (bool_("Walk") || speed > 0.3f)
        gait_ = Gait::Walk;
    else
        gait_ = Gait::Stand;
    // A change of gait alters only how fast the phase goes on, not its value.
    motion_.turnPhase(moved, stride(gait_));
    const float phase = motion_.phase();
    const bool jump = bool_("Jump");
    const bool graze = bool_("Graze") && !jump;

    // Scales the stride: half swing at a speed of 0.5, full from 1 upwards.
    const float wantAmount = gait_ == Gait::Stand ? 0.0f : std::clamp(speed / 1.0f, 0.0f, 1.0f);
    const float k = dt > 0 ? 1.0f - std::exp(-dt * kBlend) : 1.0f;
    amount_ = approach(amount_, wantAmount, k);
    const float legAmp = gait_ == Gait::Gallop ? 40.0f : gait_ == Gait::Trot ? 28.0f : 18.0f;
    const float kneeAmp = gait_ == Gait::Gallop ? 75.0f : gait_ == Gait::Trot ? 60.0f : 35.0f;
    const auto& off = offsets(gait_);
    std::array<float, 4> upper{};
    std::array<float, 4> lower{};
    for (int l = 0; l < 4; ++l) {
        const float a = kTwoPi * (phase + off[l]);
        upper[l] = legAmp * amount_ * std::sin(a);
        // The knee bends only while the upper leg swings forward, where the cosine is positive,
        // and stays straight on the way back. At a full trot the bend peaks at 60 degrees in front
        // and 36 behind.
        const float flex = kneeAmp * amount_ * std::max(0.0f, std::cos(a));
        // Front knees fold the hoof back, hind hocks forward.
        lower[l] = l < 2 ? -flex : flex * 0.6f;
        // The tuck replaces the stride's targets but is still eased into below.
        if (jump) {
            upper[l] = l < 2 ? 55.0f : -40.0f;
            lower[l] = l < 2 ? -115.0f : 85.0f;
        }
    }
    float bodyPitch = 0;
    float bodyY = kBodyHeight;
    if (gait_ == Gait::Gallop) {
        bodyPitch = 5 * amount_ * std::sin(kTwoPi * phase);
        bodyY += 0.06f * amount_ * std::sin(kTwoPi * phase + 1.0f);
    } else if (gait_ == Gait::Trot) {
        // The absolute value gives two bounces a cycle, one for each diagonal pair.
        bodyY += 0.04f * amount_ * std::abs(std::sin(kTwoPi * phase));
    }
    // Negative lifts the nose; this comes after the gallop's rocking so as to replace it.
    if (jump) bodyPitch = -12;
    float wantNeck = kNeckStanding;
    float wantHead = kHeadStanding;
    if (graze) {
        // 150 - 60 leaves the face pointing straight down, before the body's own tilt.
        wantNeck = 150;
        wantHead = -60;
        bodyPitch = 4;
    } else if (gait_ == Gait::Gallop) {
        wantNeck = 55 + 8 * std::sin(kTwoPi * phase);
    } else if (gait_ == Gait::Walk) {
        wantNeck = kNeckStanding + 4 * amount_ * std::sin(2 * kTwoPi * phase);
    }
    // The head goes down slowly, as a horse lowers it to the grass.
    const float slow = dt > 0 ? 1.0f - std::exp(-dt * 3.0f) : 1.0f;
    // Only the way down is slow; once grazing ends, the neck and head come up at the legs' quicker
    // rate.
    neck_ = approach(neck_, wantNeck, graze ? slow : k);
    headTurn_ = approach(headTurn_, wantHead, graze ? slow : k);
    for (int l = 0; l < 4; ++l) {
        upper_[l] = approach(upper_[l], upper[l], k);
        lower_[l] = approach(lower_[l], lower[l], k);
    }
    // Placed after all the easing, so that a horse coming back into view is already in the right
    // pose.
    if (!motion_.seen(*this)) return;
    Joints& j = joints_;
    j.body->setLocalPosition({0, bodyY, 0});
    j.body->setLocalRotation(pitch(bodyPitch));
    j.neck->setLocalRotation(pitch(neck_));
    j.head->setLocalRotation(pitch(headTurn_));
    // The tail swings sideways by a slowly varying amount, and trails further back with motion: 20
    // degrees standing, 45 at full stride.
    const float swish = 6 * std::sin(t * kTwoPi * 0.4f) + 10 * amount_;
    j.tail->setLocalRotation(spread(swish * std::sin(t * 2.0f)) * swing(-20 - 25 * amount_));
    for (int l = 0; l < 4; ++l) {
        j.upper[l]->setLocalRotation(swing(upper_[l]));
        j.lower[l]->setLocalRotation(swing(lower_[l]));
    }
}

// Acts only when the ridden state changes, so the figure is not told again every frame. A rider
// without a PersonFigure is passed over.
void HorseFigure::tellRider() {
    const bool ridden = horse_ && horse_->ridden();
    if (ridden == riderSeated_) return;
    riderSeated_ = ridden;
    engine::SceneObject* rider = horse_ ? horse_->rider.get() : nullptr;
    if (auto* figure = rider ? rider->getComponent<PersonFigure>() : nullptr)
        figure->setSeated(ridden, &object());
}

void HorseFigure::lateUpdate() {
    if (!built_) return;
    const float dt = world().time().deltaTime();
    tellRider();
    // Call advance just once a frame, since it measures from its last call; it also runs before
    // pose reads the speed.
    pose(dt, motion_.advance(transform(), dt));
}

}  // namespace game
