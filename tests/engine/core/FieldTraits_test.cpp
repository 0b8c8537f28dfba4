/*
 * Checks how reflected component fields convert to and from text and JSON. Each test writes a
 * field of one FieldKinds component through its FieldInfo, then reads back either the member
 * itself or the field's text. The fixture builds a small world whose named objects serve as
 * targets for the reference fields, and a WorldResolver over that world turns names and paths into
 * objects. Accepted text must come back unchanged, while refused input must throw FieldError and
 * leave the former value in place.
 */
#include "engine/core/FieldTraits.h"
#include "engine/core/WorldResolver.h"

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/support/FieldKinds.h"

namespace {

using tests::FieldKinds;

using engine::WorldResolver;

class FieldTextTest : public ::testing::Test {
  protected:
    FieldTextTest() {
        log.setEcho(false);
        types.add<FieldKinds>("FieldKinds");
        kinds = &world.createObject("Holder").addComponent<FieldKinds>();
        // Door carries no FieldKinds, so it can be a target but is refused as a peer.
        world.createObject("Door");
        world.createObject("Other").addComponent<FieldKinds>();
        auto& room = world.createObject("Room");
        // Two objects share the name Spot, one at the root and one under Room, so a bare name and
        // a path lead to different objects.
        world.createObject("Spot");
        world.createObject("Spot").transform().setParent(&room.transform());
    }
    // An unknown name throws with that name in the message, so a typo in a test table does not end
    // in a null dereference.
    const engine::FieldInfo& field(const std::string& name) {
        const engine::FieldInfo* f = types.find("FieldKinds")->field(name);
        if (!f) throw std::logic_error("no field " + name);
        return *f;
    }

    // The order of these members matters: world is built from log and types, and resolver from
    // world, so each must be constructed before its user and destroyed after it.
    engine::Log log;
    engine::TypeRegistry types;
    engine::World world{log, types};
    WorldResolver resolver{world};
    FieldKinds* kinds = nullptr;
};

TEST_F(FieldTextTest, EveryKindReadsBackAsTheTextItWasSetFrom) {
    // The numbers sit at the ends of their ranges: both int32 limits, the largest float, the
    // smallest normal float and the uint32 maximum. For note, the bare word absent means no value,
    // while the quoted one is a string that happens to read the same.
    const struct {
        const char* field;
        const char* text;
    } cases[] = {
        {"count", "-2147483648"},
        {"count", "2147483647"},
        {"speed", "0.1"},
        {"speed", "-2.5"},
        {"speed", "3.4028235e+38"},
        {"speed", "1.1754944e-38"},
        {"on", "true"},
        {"on", "false"},
        {"title", R"("say \"hi\" \\ back")"},
        {"title", R"("")"},
        {"title", R"("ends in \\")"},
        {"note", "absent"},
        {"note", R"("absent")"},
        {"note", R"("")"},
        {"offset", "1 -2.5 0.125"},
        {"turn", "0 0.70710677 0 0.70710677"},
        {"mask", "0"},
        {"mask", "4294967295"},
        {"target", "Door"},
        {"target", "none"},
        {"peer", "Other"},
        {"peer", "none"},
        {"shade", "dark"},
        {"shade", "light"},
    };
    for (const auto& c : cases) {
        field(c.field).fromText(*kinds, c.text, resolver);
        // The match is on exact text, so the table must use the spelling toText produces, such as
        // e+38 with its plus sign.
        EXPECT_EQ(field(c.field).toText(*kinds), c.text) << c.field;
    }
}

TEST_F(FieldTextTest, TextSetsTheValueItNames) {
    field("note").fromText(*kinds, "absent", resolver);
    EXPECT_FALSE(kinds->note.has_value());
    field("note").fromText(*kinds, R"("absent")", resolver);
    EXPECT_EQ(kinds->note, "absent");
    field("title").fromText(*kinds, R"("a\"b\\c")", resolver);
    EXPECT_EQ(kinds->title, R"(a"b\c)");
    field("turn").fromText(*kinds, "1 2 3 4", resolver);
    // glm's constructor takes w first while the text gives x y z w, so "1 2 3 4" becomes quat(4,
    // 1, 2, 3).
    EXPECT_EQ(kinds->turn, glm::quat(4, 1, 2, 3));
    field("peer").fromText(*kinds, "Other", resolver);
    EXPECT_EQ(kinds->peer.get(), world.findObject("Other")->getComponent<FieldKinds>());
    // A path picks the child, not the first object of that name; the text shows the name only.
    field("spot").fromText(*kinds, "Room/Spot", resolver);
    EXPECT_EQ(kinds->spot.get(), world.findObject("Room/Spot"));
    EXPECT_NE(kinds->spot.get(), world.findObject("Spot"));
    EXPECT_EQ(field("spot").toText(*kinds), "Spot");
}

TEST_F(FieldTextTest, ArraysAreReadAndSetElementByElement) {
    kinds->weights = {0.5f, 2};
    EXPECT_EQ(field("slots").toText(*kinds), "[0, 0, 0]");
    EXPECT_EQ(field("weights").toText(*kinds), "[0.5, 2]");
    field("slots").elementFromText(*kinds, 1, "7", resolver);
    field("weights").elementFromText(*kinds, 0, "-1.25", resolver);
    EXPECT_EQ(field("slots").size(*kinds), 3u);
    EXPECT_EQ(field("slots").elementToText(*kinds, 1), "7");
    EXPECT_EQ(field("slots").toText(*kinds), "[0, 7, 0]");
    EXPECT_EQ(field("weights").toText(*kinds), "[-1.25, 2]");
    // The text has the right number of elements and is still refused: an array is set through
    // elementFromText only.
    EXPECT_THROW(field("slots").fromText(*kinds, "[1, 2, 3]", resolver), engine::FieldError);
    // An index past the end is a field error like any other bad input, and changes nothing.
    EXPECT_THROW(field("slots").elementFromText(*kinds, 3, "1", resolver), engine::FieldError);
    EXPECT_THROW(field("weights").elementToText(*kinds, 2), engine::FieldError);
    EXPECT_EQ(field("slots").toText(*kinds), "[0, 7, 0]");
}

TEST_F(FieldTextTest, BadTextIsRefusedAndLeavesTheValue) {
    // Several entries miss by one step: 2147483648 and 4294967296 are one above the int32 and
    // uint32 maxima, "1 2" lacks a component, and "Dark" differs from a valid name only in case.
    // "Door/Spot" names two objects that exist, but no Spot sits under Door.
    const struct {
        const char* field;
        const char* text;
    } cases[] = {
        {"count", "2147483648"}, {"count", "12abc"},    {"count", ""},     {"count", "1.5"},
        {"speed", "fast"},       {"speed", "1e99"},     {"on", "yes"},     {"on", "1"},
        {"offset", "1 2"},       {"offset", "1 x 3"},   {"turn", "1 2 3"}, {"mask", "-1"},
        {"mask", "4294967296"},  {"target", "Nowhere"}, {"peer", "Door"},  {"spot", "Door/Spot"},
        {"speed", "inf"},        {"speed", "nan"},      {"shade", "Dark"}, {"shade", ""},
    };
    for (const auto& c : cases) {
        const std::string before = field(c.field).toText(*kinds);
        EXPECT_THROW(field(c.field).fromText(*kinds, c.text, resolver), engine::FieldError)
            << c.field << " = " << c.text;
        EXPECT_EQ(field(c.field).toText(*kinds), before) << c.field << " = " << c.text;
    }
}

// Scene files give floats as JSON numbers, which a double holds: up to the largest float they read,
// beyond it (or not finite) they are refused rather than read as infinity.
TEST_F(FieldTextTest, JsonFloatsReadUpToTheLargestFloat) {
    const engine::Json readable[] = {3.4028235e38, -3.4028235e38, 1e-50, 0};
    for (const auto& j : readable) {
        field("speed").fromJson(*kinds, j, resolver);
        EXPECT_EQ(kinds->speed, static_cast<float>(j.get<double>())) << j.dump();
    }
    // Zero came last in the table above, which gives the refused values below a known value to
    // leave untouched.
    EXPECT_EQ(kinds->speed, 0);
    // Floats end near 3.40282347e38, and doubles up to about 3.40282357e38 still round down to
    // that. So 3.4028235e38 is readable, while 3.4028236e38 would round to infinity and is
    // refused.
    const engine::Json refused[] = {3.4028236e38, -1e39, 1e300, std::numeric_limits<double>::infinity()};
    for (const auto& j : refused) {
        EXPECT_THROW(field("speed").fromJson(*kinds, j, resolver), engine::FieldError) << j.dump();
        EXPECT_EQ(kinds->speed, 0) << j.dump();
    }
}

}  // namespace
