// Continue from the menu with the save file in every state it may be found in, through the whole
// path: the file read, the town loaded, the player put back. A file that cannot be a place in the
// town changes nothing and the menu stays; a sound one (whatever follows its message end) puts
// the player at its point.

#include "game/state/SaveGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/state/PlayerDataCodec.h"
#include "game/state/SaveSystem.h"
#include "tests/support/GameFixture.h"

namespace game::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The reference file: 338.33, 20, 172.17, heading 45.5, level "ToHome1"; floats from byte 136.
Bytes homeFile() {
    std::ifstream in(std::string(KS_SOURCE_DIR) + "/fuzz/corpus/playerdata/playerdata-home.bin",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The reference file with member `index` (x, y, z, r) set to `value`, as damage or a hand edit
// would leave it.
Bytes withFloat(std::size_t index, float value) {
    Bytes bytes = homeFile();
    const auto raw = std::bit_cast<std::uint32_t>(value);
    for (std::size_t b = 0; b < 4; ++b)
        bytes.at(136 + 4 * index + b) = static_cast<std::uint8_t>(raw >> (8 * b));
    return bytes;
}

Bytes withTrailing(Bytes trailing) {
    Bytes bytes = homeFile();
    bytes.insert(bytes.end(), trailing.begin(), trailing.end());
    return bytes;
}

Bytes withLevelOf(std::size_t length) {
    std::vector<std::uint8_t> bytes = homeFile();
    bytes.resize(157);  // up to the level's length prefix
    for (auto n = static_cast<std::uint32_t>(length);; n >>= 7) {
        bytes.push_back(static_cast<std::uint8_t>(n >= 0x80 ? (n & 0x7F) | 0x80 : n));
        if (n < 0x80) break;
    }
    bytes.insert(bytes.end(), length, 'L');
    bytes.push_back(0x0B);
    return bytes;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct ContinueCase {
    const char* name;
    Bytes (*file)();
    // Where the player stands in the town, or nothing when the file must be refused.
    std::optional<glm::vec3> player;
    const char* reason;  // part of the logged error, when refused
    friend void PrintTo(const ContinueCase& c, std::ostream* os) { *os << c.name; }
};

const ContinueCase kCases[] = {
    {"Reference", homeFile, glm::vec3{340.33f, 20, 172.17f}, ""},
    {"TrailingByte", [] { return withTrailing({0}); }, glm::vec3{340.33f, 20, 172.17f}, ""},
    {"SecondStreamAfterTheEnd", [] { return withTrailing(homeFile()); }, glm::vec3{340.33f, 20, 172.17f}, ""},
    {"NaNX", [] { return withFloat(0, kNaN); }, std::nullopt, "member 'x' is nan"},
    {"InfiniteY", [] { return withFloat(1, kInf); }, std::nullopt, "member 'y' is inf"},
    {"MinusInfiniteZ", [] { return withFloat(2, -kInf); }, std::nullopt, "member 'z' is -inf"},
    {"FarX", [] { return withFloat(0, 3e38f); }, std::nullopt, "member 'x' is 3e+38"},
    {"FarZ", [] { return withFloat(2, -1e6f); }, std::nullopt, "member 'z' is -1000000"},
    {"NaNHeading", [] { return withFloat(3, kNaN); }, std::nullopt, "member 'r' is nan"},
    {"InfiniteHeading", [] { return withFloat(3, kInf); }, std::nullopt, "member 'r' is inf"},
    {"FarHeading", [] { return withFloat(3, 3e38f); }, std::nullopt, "member 'r' is 3e+38"},
    {"LevelOverTheLimit", [] { return withLevelOf(PlayerDataCodec::kMaxLevelBytes + 1); }, std::nullopt,
     "4097 bytes long"},
    {"LevelOverTheFileSizeCap", [] { return withLevelOf(70000); }, std::nullopt, "more than the limit"},
    {"Truncated",
     [] {
         Bytes bytes = homeFile();
         bytes.resize(140);
         return bytes;
     },
     std::nullopt, "truncated"},
};

class ContinueFrom : public GameFixture, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(ContinueFrom, TheMenuLoadsTheTownOnlyForAPlaceInIt) {
    const ContinueCase& c = GetParam();
    start("ToMenu");
    frames(1);
    SaveSystem& save = *SaveSystem::instance;
    save.pos = {-3.5f, 7.25f, 11};
    save.rot = 123.5f;
    save.level = "Airport";
    save.saved = false;
    const Bytes file = c.file();
    {
        std::ofstream out(data_.path() / "playerInfo.dat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }

    object("Menu").getComponent<SaveGame>()->Continue();
    frames(5);

    EXPECT_EQ(save.level, "Airport") << "Load changed the level";
    if (!c.player) {
        EXPECT_EQ(engine().scenes().activeSceneName(), "ToMenu");
        EXPECT_EQ(save.pos, glm::vec3(-3.5f, 7.25f, 11));
        EXPECT_EQ(save.rot, 123.5f);
        EXPECT_FALSE(save.saved);
        EXPECT_TRUE(engine().log().contains("the saved game could not be read"));
        EXPECT_TRUE(engine().log().contains(c.reason)) << c.reason;
        EXPECT_EQ(std::ifstream(data_.path() / "playerInfo.dat", std::ios::binary | std::ios::ate).tellg(),
                  static_cast<std::streamoff>(file.size()))
            << "the file was changed";
        return;
    }
    ASSERT_EQ(engine().scenes().activeSceneName(), "City");
    EXPECT_TRUE(save.saved);
    EXPECT_EQ(save.rot, 45.5f);
    const glm::vec3 at = object("Player").transform().position();
    EXPECT_NEAR(at.x, c.player->x, 0.5f);
    EXPECT_NEAR(at.y, c.player->y, 0.5f);
    EXPECT_NEAR(at.z, c.player->z, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(SaveFiles, ContinueFrom, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
