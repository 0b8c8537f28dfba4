/*
 * On entry of the watched object, requests an ad, stores the re-entry point in the save system and
 * then loads the level. Without an Ad or SaveSystem instance that step is skipped and the level
 * still loads.
 */
#include "game/world/LoadHomeScene.h"

#include "engine/core/Euler.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/Ad.h"
#include "game/state/SaveSystem.h"

namespace game {

void LoadHomeScene::onTriggerEnter(engine::Collider& other) {
    // Identity, not tag: vehicles and horses carry the player's tags too.
    if (!tuft || &other.object() != tuft.get()) return;
    if (Ad* ad = Ad::ad.get()) ad->AdOrvane();
    SaveSystem* save = SaveSystem::instance.get();
    if (save) {
        save->setLevel(level);
        save->setPos(tuft->transform().position());
        // Only the heading is kept; pitch and roll are dropped.
        save->setRot(tuft->transform().eulerAngles().y);
        save->setSaved(true);
    }
    service<engine::SceneManager>().load(level);
}

void LoadHomeScene::reflect(engine::TypeBuilder<LoadHomeScene>& b) {
    b.field("tuft", &LoadHomeScene::tuft).field("level", &LoadHomeScene::level);
}

}  // namespace game
