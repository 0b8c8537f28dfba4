/*
 * Trigger events load a scene at once on entry but only queue its unload on exit; update then
 * drains the queue. The loaded flag keeps a second entry from loading the scene again.
 */
#include "game/world/AdditiveLoad.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"

namespace game {

void AdditiveLoad::start() {
    loaded = false;
}

void AdditiveLoad::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Target") || loaded) return;
    loaded = true;
    service<engine::SceneManager>().loadAsync(OpenScene);
}

void AdditiveLoad::onTriggerExit(engine::Collider& other) {
    // Returning before the flag is cleared is what keeps "Airport" from being loaded again on
    // re-entry.
    if (!other.object().compareTag("Target") || OpenScene == "Airport") return;
    loaded = false;
    scenesToUnload.push_back(OpenScene);
}

void AdditiveLoad::update() {
    if (scenesToUnload.empty()) return;
    for (const std::string& name : scenesToUnload) service<engine::SceneManager>().unloadAsync(name);
    scenesToUnload.clear();
}

void AdditiveLoad::reflect(engine::TypeBuilder<AdditiveLoad>& b) {
    b.field("Target", &AdditiveLoad::Target).field("OpenScene", &AdditiveLoad::OpenScene);
}

}  // namespace game
