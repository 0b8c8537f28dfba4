#pragma once
// The save and continue controls of the pause canvas and the menu: save the re-entry point to the
// save file, or read it back and go to the town. Through the save system's instance, so that the
// controls work in every scene, whichever scene's save system survived.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class SaveGame : public engine::Component {
  public:
    // A save that fails is logged; nothing changes and the game goes on.
    void Save();
    // Reads the save file, then loads the town; a file that cannot be read is logged and the
    // player stays where they are.
    void Continue();
    static void reflect(engine::TypeBuilder<SaveGame>& b) {
        b.method("Save", &SaveGame::Save).method("Continue", &SaveGame::Continue);
    }
};

}  // namespace game
