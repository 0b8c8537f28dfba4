/*
 * Checks the save-file codec in both directions against reference files, and its refusals against
 * streams with one thing wrong at a time. Stream lays out the bytes without calling the encoder,
 * so a mistake shared by encode and decode cannot hide. Field changes go through changed, while
 * spliced swaps raw bytes for forms Stream does not write, such as overlong length prefixes. The
 * byte offsets in the expected messages rest on Stream's defaults matching playerdata-home.bin,
 * which a test of its own asserts.
 */
#include "engine/io/PlayerDataCodec.h"

#include "engine/io/IoError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace {

using engine::IoError;
using engine::PlayerDataCodec;
using engine::PlayerDataRecord;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened is recorded as a failure but still yields an empty vector, because
// a fatal assertion cannot be used in a function that returns a value. Loops over the bytes then
// simply do nothing.
Bytes readVector(const std::string& name) {
    std::ifstream file(std::string(KS_VECTORS_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

struct VectorCase {
    const char* file;
    PlayerDataRecord record;
};

// The records differ mainly in the level: present, absent, empty and long. Absent and empty must
// stay distinct. The long one is 206 bytes (6 for the accented start, 200 for the x's), so its
// length prefix takes two bytes, 0xCE 0x01.
std::vector<VectorCase> vectorCases() {
    return {
        {"playerdata-home.bin", {338.33f, 20.0f, 172.17f, 45.5f, "ToHome1"}},
        {"playerdata-nolevel.bin", {1.5f, 2.0f, 3.0f, 0.0f, std::nullopt}},
        {"playerdata-emptylevel.bin", {-7.25f, 0.5f, 0.001f, 359.9f, ""}},
        {"playerdata-longlevel.bin",
         {841.2722f, 1.210763f, 170.8203f, 180.0f, "Caf\xC3\xA9-" + std::string(200, 'x')}},
    };
}

TEST(PlayerDataCodec, ReadsAndWritesTheReferenceFiles) {
    for (const auto& c : vectorCases()) {
        SCOPED_TRACE(c.file);
        const Bytes file = readVector(c.file);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(PlayerDataCodec::decode(file), c.record);
        // Writing must reproduce the file byte for byte, which is stricter than decoding: decode
        // also accepts other ids and length prefixes that encode need not produce.
        EXPECT_EQ(PlayerDataCodec::encode(c.record), file);
    }
}

// A stream made field by field, independently of the codec, so that single fields can be
// changed the way another writer (or damage) would change them. The defaults give the bytes
// of playerdata-home.bin.
struct Stream {
    std::int32_t rootId = 1, headerId = -1, major = 1, minor = 0;
    std::int32_t libraryId = 2;
    std::string libraryName{PlayerDataCodec::kLibraryName};
    std::int32_t objectId = 1;
    std::string className = "PlayerData";
    std::vector<std::string> names = {"x", "y", "z", "r", "l"};
    // One kind per member: 0 for the floats, 1 for the string. primitiveTypes has entries for the
    // kind 0 members alone, hence four against five here.
    Bytes kinds = {0, 0, 0, 0, 1};
    Bytes primitiveTypes = {11, 11, 11, 11};
    std::int32_t classLibraryId = 2;
    std::vector<float> values = {338.33f, 20.0f, 172.17f, 45.5f};
    std::optional<std::string> level = "ToHome1";
    std::int32_t stringId = 3;
    Bytes trailing;

    // Writes the fields in file order and checks nothing, so a case can make them contradict each
    // other. The member count comes from names, while kinds and primitiveTypes go out as they are:
    // adding a sixth name gives count 6 with five kinds.
    Bytes bytes() const {
        Bytes out;
        auto u8 = [&](std::uint8_t v) { out.push_back(v); };
        auto i32 = [&](std::int32_t v) {
            // Low byte first, whatever the host's byte order. The cast to unsigned makes the shift
            // well defined in the same way for negative values such as the header id -1.
            for (int s = 0; s < 32; s += 8)
                out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> s));
        };
        auto str = [&](const std::string& s) {
            // The length goes out in groups of seven bits, lowest first, with the high bit set
            // while more follow: 200 becomes 0xC8 0x01. The test sits after the write, so length 0
            // still gives one byte.
            for (auto n = static_cast<std::uint32_t>(s.size());; n >>= 7) {
                out.push_back(static_cast<std::uint8_t>(n >= 0x80 ? (n & 0x7F) | 0x80 : n));
                if (n < 0x80) break;
            }
            out.insert(out.end(), s.begin(), s.end());
        };
        u8(0), i32(rootId), i32(headerId), i32(major), i32(minor);
        u8(12), i32(libraryId), str(libraryName);
        u8(5), i32(objectId), str(className), i32(static_cast<std::int32_t>(names.size()));
        for (const auto& n : names) str(n);
        for (auto k : kinds) u8(k);
        for (auto t : primitiveTypes) u8(t);
        i32(classLibraryId);
        for (float v : values) i32(std::bit_cast<std::int32_t>(v));
        // An absent level is the single byte 10, with no id or text. An empty one is a full string
        // record whose length is 0.
        if (level) {
            u8(6), i32(stringId), str(*level);
        } else {
            u8(10);
        }
        u8(11);
        out.insert(out.end(), trailing.begin(), trailing.end());
        return out;
    }
};

// Starts from a fresh default Stream on each call, so no change leaks into another case.
template <typename Change>
Bytes changed(Change change) {
    Stream s;
    change(s);
    return s.bytes();
}

// Takes the bytes by value, so the caller's copy stays intact. The range from at to at + removed
// must lie within them. Lengths or counts elsewhere in the stream are not adjusted.
Bytes spliced(Bytes bytes, std::size_t at, std::size_t removed, const Bytes& inserted) {
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                bytes.begin() + static_cast<std::ptrdiff_t>(at + removed));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
    return bytes;
}

// Byte offsets in playerdata-home.bin.
constexpr std::size_t kClassNameLengthAt = 98;
// Counted from the class name length at 98: 11 bytes of name with prefix, 4 of count, 10 of member
// names, 5 kinds, 4 primitive types, 4 of library id and 16 of floats lead to 152. The string
// record's type and id take 5 more, giving 157.
constexpr std::size_t kLevelLengthAt = 157;

// If this fails, look here first: the offsets and expected messages in the other tests assume this
// layout.
TEST(PlayerDataCodec, TestStreamMatchesTheReferenceFile) {
    ASSERT_EQ(Stream{}.bytes(), readVector("playerdata-home.bin"));
}

TEST(PlayerDataCodec, AcceptsOtherLibraryNamesAndIds) {
    const PlayerDataRecord home{338.33f, 20.0f, 172.17f, 45.5f, "ToHome1"};
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"another library", changed([](Stream& s) {
             s.libraryName = "Game.Core, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";
         })},
        {"empty library name", changed([](Stream& s) { s.libraryName = ""; })},
        {"other ids", changed([](Stream& s) {
             s.rootId = s.objectId = 42;
             s.libraryId = s.classLibraryId = 7;
             s.stringId = 9;
         })},
        {"string id equal to the library id", changed([](Stream& s) { s.stringId = s.libraryId; })},
        {"another header id", changed([](Stream& s) { s.headerId = 0; })},
        {"non-minimal length prefix", spliced(Stream{}.bytes(), kLevelLengthAt, 1, {0x87, 0x80, 0x00})},
    };
    // Each variant must decode to the same record, so ids matter only in how they relate to each
    // other. The prefix 0x87 0x80 0x00 is a longer spelling of 7: the two extra groups add
    // nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerDataCodec::decode(c.bytes), home);
    }
}

// Gives the refusal's text, or "(accepted)" when decode returns normally, which matches no
// expected message.
std::string refusal(const Bytes& bytes) {
    try {
        PlayerDataCodec::decode(bytes);
    } catch (const IoError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(PlayerDataCodec, RefusesDamagedOrForeignStreams) {
    // The undamaged stream is 166 bytes long. Cut to 142, it ends inside y, which starts at 140,
    // so 2 bytes are left. A level length of 127 at byte 157 leaves 8 bytes after the prefix: 7 of
    // text and the end marker.
    const Bytes home = Stream{}.bytes();
    const struct {
        const char* name;
        Bytes bytes;
        // Matched as a part of the refusal. The length cases at byte 98 separate two reasons:
        // 2147483647 still fits 31 bits, so it is refused for running past the end, while larger
        // values are bad in themselves. 0x80 four times and then 0x10 means 2 to the power 32,
        // which would wrap to 0 in 32 bits; the six-byte form spells the correct length, 10, and
        // is refused for its size.
        const char* message;
    } cases[] = {
        {"empty file",
         {},
         "save file: truncated at byte 0 (expected 1 byte for record type of the serialization header, 0 "
         "bytes left)"},
        {"truncated in a float", Bytes(home.begin(), home.begin() + 142),
         "save file: truncated at byte 140 (expected 4-byte float for member 'y', 2 bytes left)"},
        {"another class name", changed([](Stream& s) { s.className = "PlayerDatb"; }),
         "save file: wrong class at byte 98 (expected 'PlayerData', found 'PlayerDatb')"},
        {"class name with control bytes", changed([](Stream& s) { s.className = "Evil\n'"; }),
         "found 'Evil\\x0a\\x27')"},
        {"four members", changed([](Stream& s) {
             s.names.pop_back();
             s.kinds.pop_back();
         }),
         "save file: wrong member count at byte 109 (expected 5, found 4)"},
        {"six members", changed([](Stream& s) { s.names.push_back("w"); }), "wrong member count at byte 109"},
        {"a member renamed", changed([](Stream& s) { s.names[2] = "w"; }),
         "wrong member name at byte 117 (expected 'z', found 'w')"},
        {"a double member", changed([](Stream& s) { s.primitiveTypes[1] = 6; }),
         "wrong primitive type of member 'y' at byte 129 (expected 11, found 6)"},
        {"a float member declared a string", changed([](Stream& s) { s.kinds[0] = 1; }),
         "wrong kind of member 'x' at byte 123"},
        {"the level declared an object", changed([](Stream& s) { s.kinds[4] = 2; }),
         "wrong kind of member 'l'"},
        {"root id not the class", changed([](Stream& s) { s.rootId = 2; }), "but the header names root id 2"},
        {"object id 0", changed([](Stream& s) { s.rootId = s.objectId = 0; }), "is 0, which is no valid id"},
        {"class in an unknown library", changed([](Stream& s) { s.classLibraryId = 5; }),
         "library id at byte 132 is 5, but the library record has id 2"},
        {"library id 0", changed([](Stream& s) { s.libraryId = s.classLibraryId = 0; }), "not a positive id"},
        {"string id taken by the class", changed([](Stream& s) { s.stringId = 1; }), "already taken"},
        {"version 2.0", changed([](Stream& s) { s.major = 2; }), "unsupported major version at byte 9"},
        {"version 1.1", changed([](Stream& s) { s.minor = 1; }), "unsupported minor version at byte 13"},
        {"trailing garbage", changed([](Stream& s) { s.trailing = {0}; }),
         "save file: 1 bytes of trailing data at byte 166 after the message end"},
        {"a second stream appended", changed([](Stream& s) { s.trailing = Stream{}.bytes(); }),
         "trailing data"},
        {"string length past the end", spliced(home, kLevelLengthAt, 1, {0x7F}),
         "string length 127 at byte 157 runs past the end (8 bytes left) for text of member 'l'"},
        {"largest 5-byte length", spliced(home, kClassNameLengthAt, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}),
         "string length 2147483647 at byte 98 runs past the end"},
        {"5-byte length over 31 bits", spliced(home, kClassNameLengthAt, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}),
         "bad string length at byte 98"},
        {"5-byte length, high bits only",
         spliced(home, kClassNameLengthAt, 1, {0x80, 0x80, 0x80, 0x80, 0x10}),
         "bad string length at byte 98"},
        {"6-byte length", spliced(home, kClassNameLengthAt, 1, {0x8A, 0x80, 0x80, 0x80, 0x80, 0x00}),
         "bad string length at byte 98"},
        {"invalid UTF-8 level", changed([](Stream& s) { s.level = "To\xC3\x28"; }),
         "save file: invalid UTF-8 at byte 160 in text of member 'l'"},
        {"invalid UTF-8 library name", changed([](Stream& s) { s.libraryName = "\xFF"; }),
         "invalid UTF-8 at byte 23 in library name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(refusal(c.bytes), testing::HasSubstr(c.message));
    }
}

TEST(PlayerDataCodec, RefusesEveryTruncation) {
    for (const auto& c : vectorCases()) {
        const Bytes file = readVector(c.file);
        // Stops one short of the full size, since the whole file is valid. Length 0 covers the
        // empty file.
        for (std::size_t length = 0; length < file.size(); ++length) {
            SCOPED_TRACE(std::string(c.file) + " cut to " + std::to_string(length));
            const std::string message =
                refusal(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)));
            EXPECT_THAT(message, testing::StartsWith("save file: "));
            EXPECT_THAT(message, testing::HasSubstr("at byte"));
        }
    }
}

TEST(PlayerDataCodec, RefusesEveryOtherRecordTypeByte) {
    const Bytes home = Stream{}.bytes();
    // Header, library, class, level string, message end.
    for (std::size_t at : {0u, 17u, 93u, 152u, 165u}) {
        for (int value = 0; value < 256; ++value) {
            // The correct value is skipped, as it would be accepted. At 152 the value 10 is itself
            // a known type, for an absent level, but the string's id and text then stand where the
            // end marker should be.
            if (value == home[at]) continue;
            SCOPED_TRACE("byte " + std::to_string(at) + " = " + std::to_string(value));
            Bytes damaged = home;
            damaged[at] = static_cast<std::uint8_t>(value);
            EXPECT_THAT(refusal(damaged), testing::StartsWith("save file: "));
        }
    }
}

TEST(PlayerDataCodec, RoundTripsLengthPrefixBoundariesAndUnusualFloats) {
    const struct {
        std::size_t length;
        Bytes prefix;
    } lengths[] = {{127, {0x7F}}, {128, {0x80, 0x01}}, {16383, {0xFF, 0x7F}}, {16384, {0x80, 0x80, 0x01}}};
    // Each pair of lengths sits on either side of the point where the prefix grows by a byte: 127
    // to 128, and 16383 to 16384.
    for (const auto& c : lengths) {
        SCOPED_TRACE(c.length);
        const PlayerDataRecord record{-0.0f, std::numeric_limits<float>::infinity(),
                                      std::numeric_limits<float>::denorm_min(), -1e30f,
                                      std::string(c.length, 'a')};
        const Bytes bytes = PlayerDataCodec::encode(record);
        // The level's prefix is at the same offset for every record here, because what comes
        // before it has a fixed size whatever the float values are.
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin() + kLevelLengthAt));
        const PlayerDataRecord back = PlayerDataCodec::decode(bytes);
        EXPECT_EQ(back, record);
        // Float comparison treats -0.0f and 0.0f as equal, so a lost sign needs its own check.
        EXPECT_TRUE(std::signbit(back.x));
    }
    // NaN is unequal even to itself, so this record cannot be compared as a whole after the round
    // trip.
    const PlayerDataRecord nan{std::nanf(""), 0, 0, 0, std::nullopt};
    EXPECT_TRUE(std::isnan(PlayerDataCodec::decode(PlayerDataCodec::encode(nan)).x));
}

TEST(PlayerDataCodec, RefusesToWriteALevelNoReaderCouldLoad) {
    // 0xC3 opens a two-byte UTF-8 sequence and the text ends there. Decode refuses invalid UTF-8,
    // so encode must throw rather than produce a save that cannot be loaded.
    PlayerDataRecord record{1, 2, 3, 4, std::string("bad \xC3")};
    EXPECT_THROW(PlayerDataCodec::encode(record), IoError);
}

}  // namespace
