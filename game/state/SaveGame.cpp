#include "game/state/SaveGame.h"

#include "engine/runtime/Engine.h"
#include "game/state/SaveSystem.h"

namespace game {

void SaveGame::Save() {
    SaveSystem* save = SaveSystem::instance.get();
    if (!save) return;
    try {
        save->Save();
        world().log().info("game saved");
    } catch (const std::exception& e) {
        world().log().error(std::string("the game could not be saved: ") + e.what());
    }
}

void SaveGame::Continue() {
    SaveSystem* save = SaveSystem::instance.get();
    if (!save) return;
    try {
        save->Load();
    } catch (const std::exception& e) {
        world().log().error(std::string("the saved game could not be read: ") + e.what());
        return;
    }
    engine().scenes().load("City");
}

}  // namespace game
