#include "game/world/Go.h"

#include "engine/runtime/Engine.h"
#include "game/ads/Ad.h"

namespace game {

void Go::GoTo(const std::string& scene) {
    if (Ad* ad = Ad::ad.get()) ad->AdGoogle();
    engine().scenes().load(scene);
}

}  // namespace game
