#pragma once
// The content of the save file: the re-entry point x, y, z, its heading r and the level name l.

#include "engine/io/PlayerDataRecord.h"

namespace game {

using PlayerData = engine::PlayerDataRecord;

}  // namespace game
