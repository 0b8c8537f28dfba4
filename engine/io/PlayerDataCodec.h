#pragma once
// Converts a PlayerDataRecord to and from the save file's MS-NRBF stream (as .NET's
// BinaryFormatter writes a `PlayerData` object): header, library, class with members and
// types, the member values, message end.

#include "engine/io/PlayerDataRecord.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class PlayerDataCodec {
  public:
    // The library the record's class is declared in, as the original game's files name it.
    static constexpr std::string_view kLibraryName =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // Always the same layout and ids (root 1, library 2, level string 3). Throws IoError when
    // the level name is not valid UTF-8, since no reader could load such a file.
    static std::vector<std::uint8_t> encode(const PlayerDataRecord& record);

    // Reads untrusted bytes: accepts any library name and any ids a conforming writer may
    // choose, and refuses everything else with IoError (what was wrong, at which byte).
    static PlayerDataRecord decode(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
