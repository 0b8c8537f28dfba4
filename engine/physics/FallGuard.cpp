#include "engine/physics/FallGuard.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/ValueText.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// The ground probe starts this far above the object's origin (its feet or wheels' contact), inside
// its own body, which a ray from within does not hit, and finds ground up to kReach below them.
constexpr float kProbeUp = 0.5f;
constexpr float kReach = 0.6f;

std::string placeText(glm::vec3 p) {
    return "(" + ValueText::ofFloat(p.x) + ", " + ValueText::ofFloat(p.y) + ", " + ValueText::ofFloat(p.z) +
           ")";
}
}  // namespace

void FallGuard::reflect(TypeBuilder<FallGuard>& b) {
    b.field("drop", &FallGuard::drop)
        .field("groundMask", &FallGuard::groundMask)
        .field("putBacks", &FallGuard::putBacks);
}

bool FallGuard::carried() const {
    bool solid = false;
    for (const auto& component : object().components()) {
        if (component->physicsKind() != PhysicsKind::Collider) continue;
        const auto& c = static_cast<const Collider&>(*component);
        if (c.isTrigger) continue;
        if (c.isActiveAndEnabled()) return false;
        solid = true;
    }
    return solid;
}

std::optional<float> FallGuard::groundUnder(glm::vec3 feet) const {
    const auto* physics = findService<PhysicsSystem>();
    if (!physics) return std::nullopt;
    const auto hit =
        physics->raycast(feet + glm::vec3(0, kProbeUp, 0), {0, -1, 0}, kProbeUp + kReach, groundMask, false);
    if (!hit) return std::nullopt;
    return hit->point.y;
}

void FallGuard::keep(const Stand& stand) {
    lastGround_ = stand.ground;
    lastStood_ = stand.time;
    if (count_ > 0 && stand.time - stands_[newest_].time < kEvery) return;
    newest_ = count_ == 0 ? 0 : (newest_ + 1) % stands_.size();
    stands_[newest_] = stand;
    if (count_ < stands_.size()) ++count_;
}

std::size_t FallGuard::backTo() const {
    // From the newest back, the first kept early enough; the oldest if none was.
    std::size_t index = newest_;
    for (std::size_t i = 0; i < count_; ++i) {
        index = (newest_ + stands_.size() - i) % stands_.size();
        if (lastStood_ - stands_[index].time >= kSettle) break;
    }
    return index;
}

void FallGuard::putBack(std::size_t index) {
    const Stand back = stands_[index];
    service<Log>().info("'" + object().name() + "' fell below the ground at " +
                        placeText(transform().position()) + ": put back at " + placeText(back.position));
    transform().setPosition(back.position);
    transform().setRotation(back.rotation);
    if (auto* body = object().getComponent<Rigidbody>()) body->setVelocity(glm::vec3(0));
    ++putBacks;
    // What was kept after that place goes: were it not safe after all, the next fall goes further
    // back.
    const std::size_t newer = (newest_ + stands_.size() - index) % stands_.size();
    count_ -= newer;
    newest_ = index;
    lastGround_ = back.ground;
    lastStood_ = back.time;
}

void FallGuard::update() {
    const GameTime& time = world().time();
    if (time.deltaTime() <= 0) return;
    const glm::vec3 feet = transform().position();
    // The ground is looked for a few times a second, and at once when the object is low enough to
    // have fallen; in between a frame costs a comparison.
    const bool low = count_ > 0 && feet.y < lastGround_ - drop;
    if (!low && time.time() < nextLook_) return;
    nextLook_ = time.time() + kEvery;
    if (carried()) return;
    if (const std::optional<float> ground = groundUnder(feet)) {
        Stand stand;
        stand.position = feet;
        stand.rotation = transform().rotation();
        stand.ground = *ground;
        stand.time = time.time();
        keep(stand);
        return;
    }
    if (count_ > 0 && feet.y < lastGround_ - drop) putBack(backTo());
}

}  // namespace engine
