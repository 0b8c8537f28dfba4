/*
 * Writes and reads the record as one fixed sequence of fields, with both directions working from
 * the same tables of member names and kinds. They also share the bounds checks: encode runs them
 * before it writes anything, decode as each value arrives. Decode moves strictly forward and notes
 * the offset before a read, so that an error can name the byte where the bad field began. Ids
 * found in the file are compared with one another, not with the constants encode uses.
 */
#include "game/state/PlayerDataCodec.h"

#include "engine/io/IoError.h"
#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"

#include <fmt/format.h>
#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace game {

using engine::IoError;
using engine::NrbfReader;
using engine::NrbfWriter;

namespace {

// MS-NRBF record types used by this stream.
enum RecordType : std::uint8_t {
    kSerializationHeader = 0,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
};

enum BinaryType : std::uint8_t { kPrimitive = 0, kString = 1 };
// Written once per float member after all the kind bytes. The string member has no such byte, so
// five kinds are followed by four of these.
constexpr std::uint8_t kPrimitiveSingle = 11;

constexpr std::string_view kClassName = "PlayerData";
constexpr std::size_t kMemberCount = 5;
constexpr std::size_t kFloatMembers = 4;
// The order is the order in the file. The floats must come first, because the loops over
// kFloatMembers use the same index for the name, the type byte and the value.
constexpr std::array<std::string_view, kMemberCount> kMemberNames = {"x", "y", "z", "r", "l"};
constexpr std::array<std::uint8_t, kMemberCount> kMemberKinds = {kPrimitive, kPrimitive, kPrimitive,
                                                                 kPrimitive, kString};

// The ids encode writes. The object and its string need different ones, or decode would refuse the
// file.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kLevelStringId = 3;

// Text taken from the file, made safe for an error message: printable ASCII kept, every other
// byte escaped, and cut short so a huge name cannot flood the log.
std::string quoted(std::string_view text) {
    constexpr std::size_t kMaxShown = 40;
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
        // Taken as unsigned so that a byte of 0x80 or more falls outside the printable range and
        // formats as two hex digits, not as a negative number.
        const auto c = static_cast<unsigned char>(text[i]);
        // The backslash and the quote are escaped too, so text from the file can neither end the
        // quotation early nor imitate an escape: a quote comes out as \x27.
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '\'') {
            out += static_cast<char>(c);
        } else {
            out += fmt::format("\\x{:02x}", c);
        }
    }
    // The dots stand outside the closing quote, which tells a cut text from one that really ends
    // in dots. Exactly 40 bytes are shown whole; 41 are cut.
    out += text.size() > kMaxShown ? "'..." : "'";
    return out;
}

std::string memberLabel(std::size_t index) {
    return fmt::format("member '{}'", kMemberNames[index]);
}

void expectRecord(NrbfReader& in, RecordType expected, std::string_view name) {
    const std::size_t at = in.offset();
    const std::uint8_t found = in.readByte(fmt::format("record type of {}", name));
    if (found != expected) {
        in.fail(fmt::format("wrong record type at byte {} (expected {} for {}, found {})", at,
                            static_cast<int>(expected), name, static_cast<int>(found)));
    }
}

std::int32_t readObjectId(NrbfReader& in, std::string_view what) {
    const std::size_t at = in.offset();
    const std::int32_t id = in.readInt32(what);
    // Only 0 is refused, so a negative object id passes, unlike the library id, which decode
    // requires to be positive.
    if (id == 0) in.fail(fmt::format("{} at byte {} is 0, which is no valid id", what, at));
    return id;
}

// Why `value` cannot be member `index` (0 to 3), or nothing. The comparisons fail for NaN too.
std::optional<std::string> outOfBounds(std::size_t index, float value) {
    // Index 3 is r, the heading, which has a bound of its own; x, y and z share the coordinate
    // bound.
    const bool heading = index == kFloatMembers - 1;
    const float bound = heading ? PlayerDataCodec::kMaxHeading : PlayerDataCodec::kMaxCoordinate;
    // Both ends are inclusive: a heading of -36000 passes, while 36000.5 gives a reason.
    if (std::fabs(value) <= bound) return std::nullopt;
    return fmt::format("{} is {}, outside [-{}, {}]{}", memberLabel(index), value, bound, bound,
                       heading ? " degrees" : "");
}

// Counts bytes, not characters: a name of 2000 characters that take three bytes each is 6000 bytes
// and too long.
std::optional<std::string> levelTooLong(std::size_t bytes) {
    if (bytes <= PlayerDataCodec::kMaxLevelBytes) return std::nullopt;
    return fmt::format("member 'l' is {} bytes long, more than the limit of {}", bytes,
                       PlayerDataCodec::kMaxLevelBytes);
}

[[noreturn]] void refuseToWrite(const std::string& reason) {
    throw IoError("cannot write the save file: " + reason);
}

}  // namespace

std::vector<std::uint8_t> PlayerDataCodec::encode(const PlayerData& record) {
    const std::array<float, kFloatMembers> values = {record.x, record.y, record.z, record.r};
    // Runs before the writer exists, in member order, so the first value out of bounds is the one
    // reported.
    for (std::size_t i = 0; i < kFloatMembers; ++i) {
        if (auto reason = outOfBounds(i, values[i])) refuseToWrite(*reason);
    }
    if (record.l) {
        if (auto reason = levelTooLong(record.l->size())) refuseToWrite(*reason);
    }

    NrbfWriter out;
    out.writeByte(kSerializationHeader);
    out.writeInt32(kRootId);
    out.writeInt32(-1);  // header id: no header records follow
    out.writeInt32(1);   // major version
    out.writeInt32(0);   // minor version

    out.writeByte(kBinaryLibrary);
    out.writeInt32(kLibraryId);
    out.writeString(kLibraryName, "library name");

    out.writeByte(kClassWithMembersAndTypes);
    out.writeInt32(kRootId);
    out.writeString(kClassName, "class name");
    out.writeInt32(static_cast<std::int32_t>(kMemberCount));
    for (auto name : kMemberNames) out.writeString(name, "member name");
    for (auto kind : kMemberKinds) out.writeByte(kind);
    for (std::size_t i = 0; i < kFloatMembers; ++i) out.writeByte(kPrimitiveSingle);
    // Ties the class to the library record written above; decode insists that the two ids agree.
    out.writeInt32(kLibraryId);

    // The values carry no tags of their own, since the class record has already given their types.
    // They must follow in the order of kMemberNames.
    for (float value : values) out.writeFloat(value);
    // An empty name and an absent one stay distinct: the first is written as a string record
    // without text, the second as a null record, and decode restores each as it was.
    if (record.l) {
        out.writeByte(kBinaryObjectString);
        out.writeInt32(kLevelStringId);
        out.writeString(*record.l, "level name");
    } else {
        out.writeByte(kObjectNull);
    }
    out.writeByte(kMessageEnd);
    return std::move(out).bytes();
}

PlayerData PlayerDataCodec::decode(std::span<const std::uint8_t> bytes) {
    NrbfReader in(bytes, "save file");

    expectRecord(in, kSerializationHeader, "the serialization header");
    // Kept for the comparison with the object id below, as the header has to point at the
    // PlayerData object itself.
    const std::int32_t rootId = in.readInt32("root id");
    in.readInt32("header id");  // refers to remoting headers; none can follow, so any value will do
    for (auto [name, expected] : {std::pair{"major version", 1}, std::pair{"minor version", 0}}) {
        const std::size_t at = in.offset();
        const std::int32_t version = in.readInt32(name);
        if (version != expected) {
            in.fail(fmt::format("unsupported {} at byte {} (expected {}, found {})", name, at, expected,
                                version));
        }
    }

    expectRecord(in, kBinaryLibrary, "the library");
    const std::size_t libraryIdAt = in.offset();
    const std::int32_t libraryId = in.readInt32("library id");
    if (libraryId <= 0) {
        in.fail(fmt::format("library id at byte {} is {}, not a positive id", libraryIdAt, libraryId));
    }
    in.readString("library name");  // any assembly may hold the class; nothing is loaded by name

    expectRecord(in, kClassWithMembersAndTypes, "the PlayerData class");
    const std::size_t objectIdAt = in.offset();
    const std::int32_t objectId = readObjectId(in, "object id of the PlayerData class");
    // readObjectId has already refused 0, so a header with root id 0 cannot match and fails here.
    if (objectId != rootId) {
        in.fail(fmt::format("object id at byte {} is {}, but the header names root id {}", objectIdAt,
                            objectId, rootId));
    }
    const std::size_t classNameAt = in.offset();
    const std::string className = in.readString("class name");
    if (className != kClassName) {
        in.fail(fmt::format("wrong class at byte {} (expected '{}', found {})", classNameAt, kClassName,
                            quoted(className)));
    }
    const std::size_t countAt = in.offset();
    const std::int32_t memberCount = in.readInt32("member count");
    // Checked before the names are read, so the loops below run over the fixed count of five and
    // not over a number from the file.
    if (memberCount != static_cast<std::int32_t>(kMemberCount)) {
        in.fail(fmt::format("wrong member count at byte {} (expected {}, found {})", countAt, kMemberCount,
                            memberCount));
    }
    for (std::size_t i = 0; i < kMemberCount; ++i) {
        const std::size_t at = in.offset();
        const std::string name = in.readString(fmt::format("name of member {}", i + 1));
        // Compared position by position, so a file that lists the right names in another order is
        // refused; the values below are assigned by position alone.
        if (name != kMemberNames[i]) {
            in.fail(fmt::format("wrong member name at byte {} (expected '{}', found {})", at, kMemberNames[i],
                                quoted(name)));
        }
    }
    for (std::size_t i = 0; i < kMemberCount; ++i) {
        const std::size_t at = in.offset();
        const std::uint8_t kind = in.readByte(fmt::format("kind of {}", memberLabel(i)));
        if (kind != kMemberKinds[i]) {
            in.fail(fmt::format("wrong kind of {} at byte {} (expected {}, found {})", memberLabel(i), at,
                                static_cast<int>(kMemberKinds[i]), static_cast<int>(kind)));
        }
    }
    // Covers only the four floats, as the string member adds nothing here. Reading a fifth byte
    // would eat into the library id that follows.
    for (std::size_t i = 0; i < kFloatMembers; ++i) {
        const std::size_t at = in.offset();
        const std::uint8_t type = in.readByte(fmt::format("primitive type of {}", memberLabel(i)));
        if (type != kPrimitiveSingle) {
            in.fail(fmt::format("wrong primitive type of {} at byte {} (expected {}, found {})",
                                memberLabel(i), at, static_cast<int>(kPrimitiveSingle),
                                static_cast<int>(type)));
        }
    }
    const std::size_t classLibraryAt = in.offset();
    const std::int32_t classLibrary = in.readInt32("library id of the PlayerData class");
    if (classLibrary != libraryId) {
        in.fail(fmt::format("library id at byte {} is {}, but the library record has id {}", classLibraryAt,
                            classLibrary, libraryId));
    }

    std::array<float, kFloatMembers> values{};
    for (std::size_t i = 0; i < kFloatMembers; ++i) {
        const std::size_t at = in.offset();
        values[i] = in.readFloat(memberLabel(i));
        // Checked as each value arrives, so the message can give the byte where that float starts.
        if (auto reason = outOfBounds(i, values[i])) in.fail(fmt::format("{} at byte {}", *reason, at));
    }
    // Filled in the declaration order of PlayerData, which matches the file order x, y, z, r. The
    // level starts absent and stays so when a null record follows.
    PlayerData record{values[0], values[1], values[2], values[3], std::nullopt};

    const std::size_t levelAt = in.offset();
    const std::uint8_t levelRecord = in.readByte("record type of member 'l'");
    if (levelRecord == kBinaryObjectString) {
        const std::size_t idAt = in.offset();
        const std::int32_t stringId = readObjectId(in, "object id of member 'l'");
        // An id names one object within the stream, and the PlayerData object already holds this
        // one.
        if (stringId == objectId) {
            in.fail(fmt::format("object id at byte {} is {}, already taken by the PlayerData object", idAt,
                                stringId));
        }
        const std::size_t textAt = in.offset();
        record.l = in.readString("text of member 'l'");
        // The text has been read in full by now; this holds the result to the same limit encode
        // applies, so a decoded level name can be written back without exceeding it.
        if (auto reason = levelTooLong(record.l->size()))
            in.fail(fmt::format("{} at byte {}", *reason, textAt));
    } else if (levelRecord != kObjectNull) {
        in.fail(fmt::format("wrong record type at byte {} (expected {} or {} for member 'l', found {})",
                            levelAt, static_cast<int>(kBinaryObjectString), static_cast<int>(kObjectNull),
                            static_cast<int>(levelRecord)));
    }

    // Required even though all the values are in hand: a stream cut off right after the level
    // record is refused and does not yield a record.
    expectRecord(in, kMessageEnd, "the message end");
    // Whatever follows the message end belongs to no record of the stream; readers of the format
    // stop at the message end, and so does this one.
    return record;
}

}  // namespace game
