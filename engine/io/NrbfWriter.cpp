/*
 * Appends fields to one growing byte buffer in the layout NrbfReader reads back. Integers and
 * float bit patterns share writeUint32(), which puts the lowest byte first on any host.
 */
#include "engine/io/NrbfWriter.h"

#include "engine/io/IoError.h"
#include "engine/io/Utf8.h"

#include <fmt/format.h>
#include <bit>
#include <limits>

namespace engine {

void NrbfWriter::writeUint32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
}

void NrbfWriter::writeInt32(std::int32_t value) {
    writeUint32(static_cast<std::uint32_t>(value));
}

void NrbfWriter::writeFloat(float value) {
    writeUint32(std::bit_cast<std::uint32_t>(value));
}

// Both checks come before the first push, so a refused string leaves the buffer unchanged.
void NrbfWriter::writeString(std::string_view text, std::string_view what) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw IoError(fmt::format("cannot write {}: {} bytes is too long", what, text.size()));
    }
    if (const auto bad = Utf8::firstInvalid(text)) {
        throw IoError(fmt::format("cannot write {}: invalid UTF-8 at byte {} of the text", what, *bad));
    }
    auto length = static_cast<std::uint32_t>(text.size());
    // Seven bits per byte, lowest first: 300 gives AC, then 02. Length 0 skips the loop and writes
    // one 00.
    while (length >= 0x80) {
        bytes_.push_back(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(length));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

}  // namespace engine
