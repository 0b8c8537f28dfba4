// The save system in a running game: re-entry points by level, the save file written and read
// back, the failures that must leave every field as it was, one instance per run, and the unload
// queue.

#include "game/state/SaveSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/io/IoError.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

using ::testing::HasSubstr;

// Reads through the stream buffer, so whitespace bytes are kept. A path that cannot be opened
// gives an empty vector instead of an error, which is why callers that index into the result check
// its size first.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Replaces whatever the file held. The stream closes when the function returns, so a Load called
// right after sees all the bytes.
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
// The reference save files.
std::vector<std::uint8_t> referenceFile(const std::string& name) {
    return readBytes(std::filesystem::path(KS_VECTORS_DIR) / name);
}

// What every field holds, to see that a failed or empty operation changed none of them.
struct Fields {
    glm::vec3 pos;
    float rot;
    bool saved;
    std::optional<std::string> level;
    std::vector<std::string> queue;
    // Bit for bit, so that a NaN left in place counts as unchanged.
    friend bool operator==(const Fields& a, const Fields& b) {
        // Comparing bits is also stricter than == for zero: 0.0 and -0.0 count as different.
        auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
        return bits(a.pos.x) == bits(b.pos.x) && bits(a.pos.y) == bits(b.pos.y) &&
               bits(a.pos.z) == bits(b.pos.z) && bits(a.rot) == bits(b.rot) && a.saved == b.saved &&
               a.level == b.level && a.queue == b.queue;
    }
    friend void PrintTo(const Fields& f, std::ostream* os) {
        *os << "pos (" << f.pos.x << ", " << f.pos.y << ", " << f.pos.z << ") rot " << f.rot << " saved "
            << f.saved << " level " << (f.level ? '"' + *f.level + '"' : std::string("absent")) << " queue "
            << f.queue.size();
    }
};

// Each test writes its small scenes in SetUp, then calls startHome() before anything that goes
// through save(). The "Area" scenes hold one marker object each, so a test can tell by find()
// whether they are loaded.
class SaveSystemTest : public SmallSceneFixture {
  protected:
    void SetUp() override {
        writeScene("Home", R"({ "objects": [ { "template": "SaveSystem" } ] })");
        // Holds a second SaveSystem, to meet the one carried over from "Home", and a marker that
        // shows the scene's objects were made.
        writeScene("Later", R"({ "objects": [ { "template": "SaveSystem" }, { "name": "LaterMarker" } ] })");
        writeScene("Area", R"({ "objects": [ { "name": "AreaMarker" } ] })");
        writeScene("Area2", R"({ "objects": [ { "name": "Area2Marker" } ] })");
    }
    // Runs one frame before looking at the instance. It has to return void, since ASSERT_NE
    // returns from the function it stands in.
    void startHome() {
        start("Home");
        frame();
        ASSERT_NE(SaveSystem::instance.get(), nullptr);
    }
    // Dereferences the instance afresh at each call, so it is valid only once startHome() has run.
    SaveSystem& save() { return *SaveSystem::instance; }
    std::filesystem::path saveFile() const { return dataDir() / "playerInfo.dat"; }
    Fields fields() { return {save().pos, save().rot, save().saved, save().level, save().scenesToUnload}; }
    // Values that no operation under test would produce by chance.
    void fillFields() {
        // The level here has a fixed point of its own (x 368.812), so a stray setPos would move
        // the position away from -3.5 and be noticed.
        save().pos = {-3.5f, 7.25f, 11};
        save().rot = 123.5f;
        save().saved = true;
        save().level = "ToGym1";
    }
};

// The level held when setPos({10, 5, 10}) is called, and the position that must come out.
struct SetPosCase {
    const char* name;
    std::optional<std::string> level;
    glm::vec3 expected;
    friend void PrintTo(const SetPosCase& c, std::ostream* os) { *os << c.name; }
};

// Four levels have a fixed point, which replaces the given position entirely. The rest get x + 2,
// so 10 becomes 12 with y and z kept. The match is exact: another case or a trailing space falls
// through to the shift, as do an empty and an absent level. "xxHome" is shifted here too, as its
// own point comes in on Load.
const SetPosCase kSetPosCases[] = {
    {"Home", "ToHome1", {336.33f, 20, 172.17f}},
    {"Gym", "ToGym1", {368.812f, 20, 327.94f}},
    {"Horse", "ToHorse1", {281.41f, 20, 494.637f}},
    {"Garden", "ToGarden1", {637.403f, 20, 443.033f}},
    {"OtherLevel", "Airport", {12, 5, 10}},
    {"NoLevel", std::nullopt, {12, 5, 10}},
    {"EmptyLevel", "", {12, 5, 10}},
    {"OtherCase", "toGym1", {12, 5, 10}},
    {"TrailingSpace", "ToGym1 ", {12, 5, 10}},
    {"OldHomeIsNoFixedLevel", "xxHome", {12, 5, 10}},
};

class SetPos : public SaveSystemTest, public ::testing::WithParamInterface<SetPosCase> {};

TEST_P(SetPos, UsesTheLevelsFixedPointOrThePositionTwoAlongX) {
    const SetPosCase& c = GetParam();
    startHome();
    // The level goes in first because setPos picks the point by the level held at that moment.
    save().level = c.level;
    save().setPos({10, 5, 10});
    EXPECT_EQ(save().getPos(), c.expected);
    EXPECT_EQ(save().level, c.level);
    // Relies on a fresh instance starting with saved false, as nothing in this test sets it.
    EXPECT_FALSE(save().saved) << "setPos marked the point as saved";
}

INSTANTIATE_TEST_SUITE_P(Levels, SetPos, ::testing::ValuesIn(kSetPosCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One trip through setPos, setRot, Save and Load, with the position expected at the end.
struct RoundTripCase {
    const char* name;
    std::optional<std::string> level;
    glm::vec3 recorded;  // what setPos is given
    float rot;
    glm::vec3 loaded;
    friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

// The position moves twice: setPos adds 2 to x or takes the fixed point, and Load adds 2 more.
// "Airport" goes 10, 12, 14; no level goes -6, -4, -2; "ToHome1" ignores the recorded point and
// goes 336.33, 338.33. "xxHome" drops the sums and comes back at the beach point.
const RoundTripCase kRoundTrips[] = {
    {"OtherLevelLiesFourAlongX", "Airport", {10, 5, 10}, 90, {14, 5, 10}},
    {"FixedPointShiftsByTwo", "ToHome1", {1, 2, 3}, 45.5f, {338.33f, 20, 172.17f}},
    {"NoLevel", std::nullopt, {-6, 0.5f, 2}, 359.5f, {-2, 0.5f, 2}},
    {"EmptyLevel", "", {10, 5, 10}, 0, {14, 5, 10}},
    {"OldHomeRestoresItsPoint", "xxHome", {10, 5, 10}, 180, {841.2722f, 1.210763f, 170.8203f}},
};

class RoundTrip : public SaveSystemTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, SaveThenLoadRestoresPointAndHeadingButNotTheLevel) {
    const RoundTripCase& c = GetParam();
    startHome();
    save().level = c.level;
    save().setPos(c.recorded);
    save().setRot(c.rot);
    // Taken after setPos and setRot, so the comparison below covers Save alone.
    const Fields before = fields();
    save().Save();
    EXPECT_EQ(fields(), before) << "Save changed a field";
    ASSERT_TRUE(std::filesystem::is_regular_file(saveFile()));

    // Load must set each of these from the file; the level it must leave alone.
    save().pos = {0, 0, 0};
    // No row has a heading of 1, so a heading that Load failed to set would show.
    save().rot = 1;
    save().saved = false;
    // With the field overwritten, the "xxHome" row can get its beach point only from what the file
    // holds.
    save().level = "Changed";
    save().Load();
    // The loaded x is a float sum and may differ in its last bits, so these allow a few units of
    // rounding; the heading below must come back exactly.
    EXPECT_FLOAT_EQ(save().pos.x, c.loaded.x);
    EXPECT_FLOAT_EQ(save().pos.y, c.loaded.y);
    EXPECT_FLOAT_EQ(save().pos.z, c.loaded.z);
    EXPECT_EQ(save().rot, c.rot);
    EXPECT_TRUE(save().saved);
    EXPECT_EQ(save().level, "Changed");
}

INSTANTIATE_TEST_SUITE_P(Files, RoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// The level is not set here: the test counts on a new instance having none.
TEST_F(SaveSystemTest, AnAbsentLevelIsWrittenAsAnObjectNullRecord) {
    startHome();
    save().pos = {1.5f, 2, 3};
    save().rot = 0;
    save().Save();
    const auto bytes = readBytes(saveFile());
    // Without this, size() - 2 would wrap around on a file shorter than two bytes.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[bytes.size() - 2], 0x0A) << "no object-null record for the level";
    EXPECT_EQ(bytes.back(), 0x0B) << "no message end";
    // The two checks above name the likely culprit; this one pins down the whole file, byte for
    // byte.
    EXPECT_EQ(bytes, referenceFile("playerdata-nolevel.bin"));
}

TEST_F(SaveSystemTest, LoadsTheReferenceFileAndIgnoresBytesAfterTheMessageEnd) {
    startHome();
    // Nothing, a lone zero, and a run that begins with a second message end byte (0x0B), which
    // must not be taken for part of the save.
    for (const std::vector<std::uint8_t>& trailing : {std::vector<std::uint8_t>{}, {0}, {0x0B, 0xFF, 0x00}}) {
        SCOPED_TRACE(trailing.size());
        auto bytes = referenceFile("playerdata-home.bin");  // 338.33, 20, 172.17, 45.5, "ToHome1"
        bytes.insert(bytes.end(), trailing.begin(), trailing.end());
        writeBytes(saveFile(), bytes);
        // Reset on each pass, or the values loaded by the pass before would satisfy the checks.
        save().pos = {};
        save().rot = 0;
        save().saved = false;
        save().Load();
        // The file's 338.33 plus the 2 that Load adds.
        EXPECT_FLOAT_EQ(save().pos.x, 340.33f);
        EXPECT_FLOAT_EQ(save().pos.y, 20);
        EXPECT_FLOAT_EQ(save().pos.z, 172.17f);
        EXPECT_EQ(save().rot, 45.5f);
        EXPECT_TRUE(save().saved);
        // The file names "ToHome1", yet the level stays absent as it was at the start: Load does
        // not hand it over.
        EXPECT_EQ(save().level, std::nullopt);
    }
}

// A missing file is a normal case and not an error: an exception from Load would fail the test.
// This differs from a damaged file, where saved keeps its value too.
TEST_F(SaveSystemTest, LoadWithoutAFileClearsSavedAndNothingElse) {
    startHome();
    fillFields();
    Fields expected = fields();
    expected.saved = false;
    save().Load();
    EXPECT_EQ(fields(), expected);
    EXPECT_FALSE(std::filesystem::exists(saveFile())) << "Load made a file";
}

// One way to put something unreadable where the save file belongs.
struct DamageCase {
    const char* name;
    // Puts something that is no save file at `path`.
    void (*make)(const std::filesystem::path& path);
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

// The damage ranges from no bytes at all to a full megabyte (1 << 20) of message end bytes, and
// includes a folder bearing the save file's name.
const DamageCase kDamages[] = {
    {"Empty", [](const std::filesystem::path& p) { writeBytes(p, {}); }},
    {"Truncated",
     [](const std::filesystem::path& p) {
         auto bytes = referenceFile("playerdata-home.bin");
         bytes.resize(bytes.size() / 2);
         writeBytes(p, bytes);
     }},
    {"Text", [](const std::filesystem::path& p) { std::ofstream(p) << "x=1 y=2 z=3\n"; }},
    {"AnotherClass",
     [](const std::filesystem::path& p) {
         auto bytes = referenceFile("playerdata-home.bin");
         const std::string name = "PlayerData";
         auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
         ASSERT_NE(at, bytes.end());
         // Index 6 is the 'D' of "PlayerData". Changing one letter keeps the name's length, so the
         // rest of the file still lines up and the class name is the sole difference.
         at[6] = 'X';  // "PlayerXata"
         writeBytes(p, bytes);
     }},
    {"Huge", [](const std::filesystem::path& p) { writeBytes(p, std::vector<std::uint8_t>(1 << 20, 0x0B)); }},
    {"AFolder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
};

class DamagedFile : public SaveSystemTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, LoadThrowsNamingTheFileAndChangesNoField) {
    startHome();
    GetParam().make(saveFile());
    // Tried with both values, since a Load that forced saved to true or to false before throwing
    // would go unnoticed in one of them.
    for (const bool savedBefore : {true, false}) {
        fillFields();
        save().saved = savedBefore;
        const Fields before = fields();
        // Caught by hand instead of with EXPECT_THROW, so that the message can be checked. An
        // exception of another type escapes and fails the test.
        try {
            save().Load();
            ADD_FAILURE() << "Load accepted it";
        } catch (const engine::IoError& e) {
            EXPECT_THAT(e.what(), HasSubstr("playerInfo.dat"));
        }
        EXPECT_EQ(fields(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// One way to make the data folder unfit for writing, applied before the game starts.
struct UnwritableCase {
    const char* name;
    // Spoils the data folder under `root`; may point `dataDir` elsewhere.
    void (*prepare)(const std::filesystem::path& root, std::filesystem::path& dataDir);
    friend void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }
};

// Covers a file in the folder's place, a folder path that runs through a file, no folder at all,
// and a folder blocking the save file's name. A missing folder must make Save throw, not be
// created by it.
const UnwritableCase kUnwritable[] = {
    {"DataFolderIsAFile",
     [](const std::filesystem::path&, std::filesystem::path& dir) {
         std::filesystem::remove_all(dir);
         std::ofstream(dir) << "not a folder";
     }},
    {"DataFolderUnderAFile",
     [](const std::filesystem::path& root, std::filesystem::path& dir) {
         std::ofstream(root / "plain") << "x";
         // "plain" is a regular file, so nothing can exist or be created below it.
         dir = root / "plain" / "data";
     }},
    {"DataFolderMissing",
     [](const std::filesystem::path&, std::filesystem::path& dir) { std::filesystem::remove_all(dir); }},
    {"SaveFileIsAFolder",
     [](const std::filesystem::path&, std::filesystem::path& dir) {
         std::filesystem::create_directory(dir / "playerInfo.dat");
     }},
};

class Unwritable : public SaveSystemTest, public ::testing::WithParamInterface<UnwritableCase> {
  protected:
    // What the data folder holds, when it is a folder.
    std::vector<std::string> listing() {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error code overload, a path that is missing or no folder gives an end iterator
        // instead of throwing, so the list is simply empty.
        for (const auto& entry : std::filesystem::directory_iterator(dataDir(), ec))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_P(Unwritable, SaveThrowsAndChangesNoFieldAndNoFile) {
    std::filesystem::path dir = dataDir();
    GetParam().prepare(root(), dir);
    // The folder is spoiled and handed over before startHome(), so the game runs with it from its
    // first frame.
    useDataDir(dir);
    startHome();
    fillFields();
    const Fields before = fields();
    // Listed after the start, so that anything the start itself puts in the folder is not blamed
    // on Save.
    const auto files = listing();
    EXPECT_THROW(save().Save(), engine::IoError);
    EXPECT_EQ(fields(), before);
    EXPECT_EQ(listing(), files) << "a failed save left a file behind";
}

INSTANTIATE_TEST_SUITE_P(Folders, Unwritable, ::testing::ValuesIn(kUnwritable),
                         [](const auto& info) { return std::string(info.param.name); });

// Spoils one field of a save system that already has a good file; `reason` is text the error must
// contain.
struct UnsavableCase {
    const char* name;
    void (*spoil)(SaveSystem& save);
    const char* reason;
    friend void PrintTo(const UnsavableCase& c, std::ostream* os) { *os << c.name; }
};

// Values a file must not hold, since Load would refuse it: a save of them must keep the old file.
const UnsavableCase kUnsavable[] = {
    {"LevelOverTheLimit", [](SaveSystem& s) { s.level = std::string(4097, 'L'); }, "4097 bytes long"},
    {"LevelOfTheFileSizeCap", [](SaveSystem& s) { s.level = std::string(70000, 'L'); }, "70000 bytes long"},
    {"NaNPosition", [](SaveSystem& s) { s.pos.y = std::numeric_limits<float>::quiet_NaN(); },
     "member 'y' is nan"},
    {"FarPosition", [](SaveSystem& s) { s.pos.x = 3e38f; }, "member 'x' is 3e+38"},
    {"InfiniteHeading", [](SaveSystem& s) { s.rot = std::numeric_limits<float>::infinity(); },
     "member 'r' is inf"},
};

class Unsavable : public SaveSystemTest, public ::testing::WithParamInterface<UnsavableCase> {};

TEST_P(Unsavable, SaveThrowsAndKeepsTheOldFileWhichStillLoads) {
    startHome();
    save().level = "Airport";
    save().pos = {12, 5, 10};
    save().rot = 90;
    save().Save();
    // Keeps the raw bytes, since a rewritten file could load well and still not be the old one.
    const auto good = readBytes(saveFile());

    // Writes straight to the fields, so the bad value reaches Save just as it is.
    GetParam().spoil(save());
    const Fields before = fields();
    try {
        save().Save();
        ADD_FAILURE() << "Save wrote it";
    } catch (const engine::IoError& e) {
        EXPECT_THAT(e.what(), HasSubstr("playerInfo.dat"));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().reason));
    }
    // For the NaN row this holds only because Fields compares bits; NaN is unequal to itself under
    // ==.
    EXPECT_EQ(fields(), before);
    EXPECT_EQ(readBytes(saveFile()), good);
    for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
        const std::string name = entry.path().filename().string();
        // Any other name containing "playerInfo", such as a partly written copy beside the real
        // file, counts as a leftover. Unrelated files are let through.
        EXPECT_TRUE(name == "playerInfo.dat" || name.find("playerInfo") == std::string::npos)
            << "left behind: " << name;
    }
    save().Load();
    // The position was set directly, not through setPos, so it moves once: the saved 12 plus
    // Load's 2 gives 14. This also shows that Load replaces the spoiled fields.
    EXPECT_EQ(save().pos, glm::vec3(14, 5, 10));
    EXPECT_EQ(save().rot, 90);
}

INSTANTIATE_TEST_SUITE_P(Values, Unsavable, ::testing::ValuesIn(kUnsavable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveSystemTest, ASecondSaveSystemInALaterSceneGoesAndTheFirstKeepsItsValues) {
    startHome();
    // The address is kept to prove that the same object survives the scene change, not a new one
    // holding equal values.
    SaveSystem* first = &save();
    fillFields();
    const Fields before = fields();
    engine().scenes().load("Later");
    frame();
    ASSERT_EQ(engine().scenes().activeSceneName(), "Later");
    // Shows that the later scene's objects were really made, so the lone SaveSystem below is not
    // due to a scene that failed to load.
    EXPECT_NE(find("LaterMarker"), nullptr);
    EXPECT_EQ(SaveSystem::instance.get(), first);
    EXPECT_EQ(engine().world().findAll<SaveSystem>(), std::vector<SaveSystem*>{first})
        << "the later scene's save system is still there";
    EXPECT_EQ(fields(), before);
}

TEST_F(SaveSystemTest, AQueuedSceneStartsUnloadingInTheNextUpdateAndTheQueueEmpties) {
    startHome();
    engine().scenes().loadAsync("Area");
    engine().scenes().loadAsync("Area2");
    // Gives both loads time to finish; an unload can be tested only once the scenes are there.
    frames(3);
    ASSERT_EQ(sceneNames(), (std::vector<std::string>{"Home", "Area", "Area2"}));

    save().addSceneToUnload("Area");
    save().addSceneToUnload("Area2");
    EXPECT_EQ(save().scenesToUnload, (std::vector<std::string>{"Area", "Area2"}));
    // addSceneToUnload just records the name; the work waits for the save system's next update.
    EXPECT_FALSE(engine().scenes().busy()) << "queuing began an unload";

    // This update hands both names over and empties the queue, while the unloads themselves are
    // still under way. The following frame completes them.
    frame();
    EXPECT_TRUE(save().scenesToUnload.empty());
    EXPECT_TRUE(engine().scenes().busy()) << "no unload began in the update";
    frame();
    EXPECT_EQ(sceneNames(), std::vector<std::string>{"Home"});
    EXPECT_EQ(find("AreaMarker"), nullptr);
    EXPECT_EQ(find("Area2Marker"), nullptr);
    // Extra frames for a name handed over again to show itself: unloading a scene that is already
    // gone would log "not loaded".
    frames(3);
    EXPECT_FALSE(engine().log().contains("not loaded")) << "a name was unloaded twice";
}

}  // namespace
}  // namespace game::testing
