#pragma once
// Converts a PlayerData record to and from the save file: one MS-NRBF stream in this game's own
// layout (header, library, the PlayerData class with its members and types, the member values,
// message end).

#include "game/state/PlayerData.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace game {

class PlayerDataCodec {
  public:
    // The library name this game writes into every save file.
    static constexpr std::string_view kLibraryName =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // The bounds of a record that can be written and read. The town lies within a few thousand
    // units of the origin, so a coordinate past kMaxCoordinate (or NaN, or an infinity) is no place
    // in it and would only break the physics that puts the player there. A portal records a
    // heading in [0, 360); kMaxHeading (a hundred turns) still keeps a float exact to well under a
    // hundredth of a degree. Level names are short scene names; kMaxLevelBytes keeps every file
    // the codec writes far below the size the save system will read.
    static constexpr float kMaxCoordinate = 100000.0f;
    static constexpr float kMaxHeading = 36000.0f;
    static constexpr std::size_t kMaxLevelBytes = 4096;
    // The longest stream encode() can produce: the fixed fields plus the longest level name.
    static constexpr std::size_t kMaxEncodedBytes = 256 + kMaxLevelBytes;

    // Always the same layout and ids (root 1, library 2, level string 3). Throws engine::IoError
    // when the record is outside the bounds above or its level name is not valid UTF-8, since no
    // reader could load such a file.
    static std::vector<std::uint8_t> encode(const PlayerData& record);

    // Reads untrusted bytes: accepts any library name and any ids a conforming writer may choose,
    // ignores bytes after the message end, and refuses everything else, including a record
    // outside the bounds above, with engine::IoError (what was wrong, at which byte).
    static PlayerData decode(std::span<const std::uint8_t> bytes);
};

}  // namespace game
