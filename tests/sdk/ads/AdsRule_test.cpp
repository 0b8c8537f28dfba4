/*
 * Checks how a line of the ads script becomes an AdsRule and what that rule does to the networks.
 * Two table tests split a line into words and hand them to AdsRule::parse, one comparing the
 * fields that belong to the parsed action, the other looking for a fragment in the error text. The
 * last test applies parsed rules through the control surface and reads the effect back from the
 * second network. Its order matters: the network is initialised before readiness is checked, and
 * something is shown before a close can succeed.
 */
#include "sdk/ads/AdsRule.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/sdk/ads/AdsFixture.h"

namespace sdk::test {
namespace {

// Splits on runs of whitespace, so an empty line gives an empty vector; that is how the first
// wrong line reaches the parser with no words at all.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST(AdsRuleParse, EveryRuleOfTheScriptLanguage) {
    using A = AdsRule::Action;
    struct Case {
        const char* line;
        A action;
        AdKind kind;
        Availability availability;
        ShowResult result;
        bool supported;
    };
    // A row holds fillers in the fields its action does not use, such as Availability::None for a
    // result rule. The loop compares a field only under the action it belongs to, so a filler says
    // nothing about what parse() leaves there.
    const Case cases[] = {
        {"interstitial loaded", A::SetAvailability, AdKind::Interstitial, Availability::Available, {}, true},
        {"interstitial none", A::SetAvailability, AdKind::Interstitial, Availability::None, {}, true},
        {"rewarded loaded", A::SetAvailability, AdKind::Rewarded, Availability::Available, {}, true},
        {"banner none", A::SetAvailability, AdKind::Banner, Availability::None, {}, true},
        {"placement default ready",
         A::SetAvailability,
         AdKind::DefaultPlacement,
         Availability::Available,
         {},
         true},
        {"placement rewardedVideo none",
         A::SetAvailability,
         AdKind::RewardedVideoPlacement,
         Availability::None,
         {},
         true},
        {"result skipped", A::SetResult, {}, Availability::None, ShowResult::Skipped, true},
        {"result failed", A::SetResult, {}, Availability::None, ShowResult::Failed, true},
        {"result finished", A::SetResult, {}, Availability::None, ShowResult::Finished, true},
        {"supported no", A::SetSupported, {}, Availability::None, {}, false},
        {"supported yes", A::SetSupported, {}, Availability::None, {}, true},
        {"close", A::Close, {}, Availability::None, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        const auto w = words(c.line);
        const auto rule = AdsRule::parse(w, error);
        // Fatal, because the checks below dereference the rule; the first row that does not parse
        // also ends the rows after it.
        ASSERT_TRUE(rule) << error;
        EXPECT_EQ(rule->action, c.action);
        if (c.action == A::SetAvailability) {
            EXPECT_EQ(rule->kind, c.kind);
            EXPECT_EQ(rule->availability, c.availability);
        }
        if (c.action == A::SetResult) {
            EXPECT_EQ(rule->result, c.result);
        }
        if (c.action == A::SetSupported) {
            EXPECT_EQ(rule->supported, c.supported);
        }
    }
}

TEST(AdsRuleParse, WrongLinesSayWhatIsWrong) {
    struct Case {
        const char* line;
        const char* says;
    };
    // The word counts in the messages leave out the rule's own word: "banner" alone lacks its 1
    // word, and "placement default" has 1 of its 2. Capitals matter too, since "Interstitial" is
    // not taken for "interstitial".
    const Case cases[] = {
        {"", "needs a rule"},
        {"popup loaded", "unknown ads rule 'popup'"},
        {"interstitial ready", "loaded or none"},
        {"placement default loaded", "ready or none"},
        {"placement video ready", "unknown placement 'video'"},
        {"placement default", "takes 2 words"},
        {"banner", "takes 1 word"},
        {"close now", "takes 0 words"},
        {"result maybe", "finished, skipped or failed"},
        {"supported perhaps", "yes or no"},
        {"Interstitial loaded", "unknown ads rule"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        const auto w = words(c.line);
        EXPECT_FALSE(AdsRule::parse(w, error));
        // Looks for a fragment, so the rest of the message can be reworded without touching the
        // table.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST_F(AdsFixture, AppliedRulesReachTheNetworks) {
    auto apply = [&](const std::string& line) {
        std::string error;
        const auto w = words(line);
        const auto rule = AdsRule::parse(w, error);
        EXPECT_TRUE(rule) << error;
        // True needs both a line that parses and a rule that the control surface accepts; the &&
        // also keeps an empty rule from being dereferenced.
        return rule && ads->apply(*rule);
    };
    ads->orvane().initialize("game");
    EXPECT_TRUE(apply("placement default ready"));
    EXPECT_TRUE(ads->orvane().isReady());
    EXPECT_TRUE(apply("supported no"));
    EXPECT_FALSE(ads->orvane().isSupported());
    EXPECT_FALSE(apply("close")) << "nothing on screen";
    // Support was switched off after initialize(), yet this show is still expected to put
    // something on screen, which lets the same close rule that was refused above succeed.
    ads->orvane().show();
    EXPECT_TRUE(apply("close"));
}

}  // namespace
}  // namespace sdk::test
