/*
 * Reacts to one particular object entering the trigger: an ad is requested if possible, then the
 * scene is loaded.
 */
#include "game/world/LoadCity.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/Ad.h"

namespace game {

void LoadCity::onTriggerEnter(engine::Collider& other) {
    // An unset tuft disables the portal.
    if (!tuft || &other.object() != tuft.get()) return;
    if (Ad* ad = Ad::ad.get()) ad->AdOrvane();
    service<engine::SceneManager>().load(scene);
}

void LoadCity::reflect(engine::TypeBuilder<LoadCity>& b) {
    b.field("tuft", &LoadCity::tuft).field("scene", &LoadCity::scene);
}

}  // namespace game
