// A scene whose lane graph does not hold together is refused at load, naming the file, the object
// and the field at fault; nothing of it is built.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/packages/traffic/TrafficFixture.h"

namespace packages::testing {
namespace {

using ::testing::HasSubstr;

// Both arguments are pasted in as raw JSON, so they need their own brackets. Nesting Roads under
// Town lets the test check that the full object path is reported.
std::string sceneWith(const std::string& nodes, const std::string& links) {
    return R"({ "objects": [ { "name": "Town", "children": [ { "name": "Roads", "components": [
        { "type": "TrafficLanes", "nodes": )" +
           nodes + R"(, "links": )" + links + R"( } ] } ] } ] })";
}

TEST_F(TrafficFixture, BrokenLaneGraphsAreRefusedNamingFileObjectAndField) {
    // The field and reason are separate because a bad link is reported against "links", and a bad
    // coordinate against "nodes".
    struct Case {
        const char* what;
        std::string nodes, links;
        std::string field, reason;
    };
    // Three nodes, numbered 0 to 2, so 7 and -1 are both outside the range. Links count from 0 as
    // well: "link 2" is the third pair. The value 1e39 is valid JSON but exceeds the largest
    // float, about 3.4e38.
    const std::string three = "[[0, 0, 0], [10, 0, 0], [10, 0, 10]]";
    const Case cases[] = {
        {"a link to a missing node", three, "[[0, 1], [1, 2], [2, 7]]", "links", "link 2 names node 7"},
        {"a link from a negative node", three, "[[0, 1], [1, 2], [-1, 0], [2, 0]]", "links",
         "link 2 names node -1"},
        {"a node with no way out", three, "[[0, 1], [1, 0], [0, 2]]", "links",
         "node 2 has no link leaving it"},
        {"a lane of zero length", "[[0, 0, 0], [0, 0, 0]]", "[[0, 1], [1, 0]]", "links",
         "link 0 has zero length"},
        {"a lane from a node to itself", three, "[[0, 1], [1, 1], [1, 2], [2, 0]]", "links",
         "link 1 has zero length"},
        {"a position past a float", "[[0, 0, 0], [1e39, 0, 0]]", "[[0, 1], [1, 0]]", "nodes", "out of range"},
        {"a link that is not a pair", three, "[[0, 1, 2]]", "links", "exactly 2 elements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from a fresh world, so nothing from an earlier one can affect the
        // lookup of Town.
        restart();
        EXPECT_FALSE(load("Broken", sceneWith(c.nodes, c.links)));
        const std::vector<std::string> log = newLogTexts();
        ASSERT_FALSE(log.empty());
        // The refusal must be the last entry logged; the assertion above keeps back() from being
        // called on an empty list.
        EXPECT_THAT(log.back(), HasSubstr(sceneFile("Broken").string()));
        EXPECT_THAT(log.back(), HasSubstr("object 'Town/Roads'"));
        EXPECT_THAT(log.back(), HasSubstr("component TrafficLanes: field '" + c.field + "'"));
        EXPECT_THAT(log.back(), HasSubstr(c.reason));
        EXPECT_EQ(world().findObject("Town"), nullptr) << "nothing of the file stays";
    }
}

// Two opposite links are the least that give both nodes a way out. With no nodes at all, no node
// can lack one.
TEST_F(TrafficFixture, AWholeGraphLoadsAndAnEmptyOneToo) {
    EXPECT_TRUE(load("Good", sceneWith("[[0, 0, 0], [10, 0, 0]]", "[[0, 1], [1, 0]]")));
    restart();
    EXPECT_TRUE(load("Empty", sceneWith("[]", "[]")));
}

}  // namespace
}  // namespace packages::testing
