/*
 * Forwards two user actions to the surviving SaveSystem and turns its exceptions into log lines,
 * so a std::exception from saving or loading does not reach the caller. Without an instance, both
 * actions do nothing.
 */
#include "game/state/SaveGame.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/state/SaveSystem.h"

namespace game {

void SaveGame::Save() {
    SaveSystem* save = SaveSystem::instance.get();
    if (!save) return;
    try {
        save->Save();
        service<engine::Log>().info("game saved");
    } catch (const std::exception& e) {
        service<engine::Log>().error(std::string("the game could not be saved: ") + e.what());
    }
}

void SaveGame::Continue() {
    SaveSystem* save = SaveSystem::instance.get();
    if (!save) return;
    try {
        save->Load();
    } catch (const std::exception& e) {
        service<engine::Log>().error(std::string("the saved game could not be read: ") + e.what());
        return;
    }
    // Also reached when there is no save file: Load then returns normally with saved false, and
    // the town opens without a re-entry point.
    service<engine::SceneManager>().load("City");
}

}  // namespace game
