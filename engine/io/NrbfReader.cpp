/*
 * Reads primitive fields from a byte stream in order, moving one shared offset forward. The
 * fixed-size reads go through need(), which throws before the offset moves; readString() checks
 * its own prefix and length. The bytes are viewed and not copied, so they must outlive the reader,
 * while the source name is kept as a copy.
 */
#include "engine/io/NrbfReader.h"

#include "engine/io/IoError.h"
#include "engine/io/Utf8.h"

#include <fmt/format.h>
#include <bit>
#include <limits>

namespace engine {

NrbfReader::NrbfReader(std::span<const std::uint8_t> bytes, std::string_view source)
    : bytes_(bytes), source_(source) {}

void NrbfReader::fail(std::string_view message) const {
    throw IoError(fmt::format("{}: {}", source_, message));
}

// Compares with what is left instead of adding to the offset, so a large count cannot overflow.
void NrbfReader::need(std::size_t count, std::string_view kind, std::string_view what) const {
    if (remaining() < count) {
        fail(fmt::format("truncated at byte {} (expected {} for {}, {} bytes left)", offset_, kind, what,
                         remaining()));
    }
}

std::uint8_t NrbfReader::readByte(std::string_view what) {
    need(1, "1 byte", what);
    return bytes_[offset_++];
}

std::uint32_t NrbfReader::readUint32(std::string_view kind, std::string_view what) {
    need(4, kind, what);
    const std::uint8_t* p = bytes_.data() + offset_;
    offset_ += 4;
    // Assembled byte by byte: the stream is little-endian whatever the host is.
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

std::int32_t NrbfReader::readInt32(std::string_view what) {
    return static_cast<std::int32_t>(readUint32("4-byte integer", what));
}

float NrbfReader::readFloat(std::string_view what) {
    return std::bit_cast<float>(readUint32("4-byte float", what));
}

// The length comes in groups of 7 bits, lowest first, with the high bit set on all but the last
// byte: AC 02 gives 0x2C + (2 << 7) = 300. An empty string is the single byte 00. When this
// throws, the offset may already stand past the prefix.
std::string NrbfReader::readString(std::string_view what) {
    const std::size_t prefixStart = offset_;
    std::uint32_t length = 0;
    for (int index = 0;; ++index) {
        if (remaining() == 0) {
            fail(fmt::format("truncated at byte {} (expected length prefix for {}, 0 bytes left)", offset_,
                             what));
        }
        const std::uint8_t b = bytes_[offset_++];
        // The fifth byte may add only the top bits of a 31-bit length and must end the prefix.
        if (index == 4 && b > 0x07) {
            fail(fmt::format("bad string length at byte {} (longer than 5 bytes or above {}) for {}",
                             prefixStart, std::numeric_limits<std::int32_t>::max(), what));
        }
        length |= std::uint32_t{b & 0x7Fu} << (7 * index);
        if ((b & 0x80) == 0) break;
    }
    // Checked before any allocation: a declared length never outgrows the bytes that are left.
    if (length > remaining()) {
        fail(fmt::format("string length {} at byte {} runs past the end ({} bytes left) for {}", length,
                         prefixStart, remaining(), what));
    }
    const auto* start = reinterpret_cast<const char*>(bytes_.data() + offset_);
    const std::string_view text(start, length);
    if (const auto bad = Utf8::firstInvalid(text)) {
        // The offset still points at the start of the text, so the sum is a position in the whole
        // stream.
        fail(fmt::format("invalid UTF-8 at byte {} in {}", offset_ + *bad, what));
    }
    offset_ += length;
    return std::string(text);
}

}  // namespace engine
