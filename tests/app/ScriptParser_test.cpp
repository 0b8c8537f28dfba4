/*
 * Checks how script text is split into numbered lines and words, how an open quote is reported,
 * and how an expected value is compared with an actual one.
 */
#include "app/script/ScriptParser.h"

#include <gtest/gtest.h>

#include "app/script/ScriptError.h"
#include "app/script/ValueMatch.h"

using app::ScriptParser;

TEST(ScriptParser, SplitsWordsKeepsQuotedBlanksAndSkipsComments) {
    const auto lines = ScriptParser::parse(
        "# a comment\n"
        "\n"
        "call Menu Go GoTo \"City Center\"   # trailing comment\n"
        "set Wallet MoneySave pox 4999\r\n"
        "set Player Thing offset 1 2.5 -3\n");
    ASSERT_EQ(lines.size(), 3u);
    // Numbers count source lines from 1, including skipped ones: the comment and the blank line
    // come before this call.
    EXPECT_EQ(lines[0].number, 3);
    ASSERT_EQ(lines[0].words.size(), 5u);
    EXPECT_EQ(lines[0].words[4].text, "City Center");
    EXPECT_TRUE(lines[0].words[4].quoted);
    // This source line ends in \r\n, and the carriage return must not stick to the word.
    EXPECT_EQ(lines[1].words[4].text, "4999");
    // The argument is a word index: word 3 is "offset", and the rest begins after it.
    EXPECT_EQ(lines[2].restAfter(3), "1 2.5 -3");
}

TEST(ScriptParser, UnterminatedQuoteIsAScriptErrorWithItsLine) {
    try {
        ScriptParser::parse("frames 1\nprint text \"open\n");
        FAIL() << "no error";
    } catch (const app::ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos);
    }
}

TEST(ValueMatch, IntegersAndTextExactFloatsWithinTolerance) {
    // The allowance grows with the value: 100000.5 and 100010 are 9.5 apart and match, while 1.3
    // and 1.3002 are 0.0002 apart and do not. Lists are compared number by number and need equal
    // length.
    struct Case {
        const char* expected;
        const char* actual;
        bool match;
    } cases[] = {
        {"1000", "1000", true},
        {"1000", "1001", false},
        {"0.3", "0.30000001", true},
        {"1.3", "1.30009", true},
        {"1.3", "1.3002", false},
        {"100000.5", "100010", true},  // relative tolerance at this magnitude
        {"0", "0.00005", true},        // the tolerance is never below 1e-4
        {"0", "0.0002", false},
        {"1 2 3", "1 2 3.00001", true},
        {"1 2 3", "1 2", false},
        {"\"1,000\"", "\"1,000\"", true},
        {"\"1,000\"", "\"1.000\"", false},
        {"true", "false", false},
        {"gone", "gone", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::ValueMatch::matches(c.expected, c.actual), c.match)
            << c.expected << " vs " << c.actual;
    }
}
