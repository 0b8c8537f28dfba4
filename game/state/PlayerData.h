#pragma once
// The content of the save file: the re-entry point x, y, z, its heading r and the level name l.

#include <optional>
#include <string>

namespace game {

struct PlayerData {
    float x = 0;
    float y = 0;
    float z = 0;
    float r = 0;
    std::optional<std::string> l;

    bool operator==(const PlayerData&) const = default;
};

}  // namespace game
