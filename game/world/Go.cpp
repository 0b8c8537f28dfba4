/*
 * Requests the ad only if an Ad instance exists; the scene loads either way.
 */
#include "game/world/Go.h"

#include "engine/scene/SceneManager.h"
#include "game/ads/Ad.h"

namespace game {

void Go::GoTo(const std::string& scene) {
    if (Ad* ad = Ad::ad.get()) ad->AdGoogle();
    service<engine::SceneManager>().load(scene);
}

}  // namespace game
