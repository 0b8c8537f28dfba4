#include "app/script/AdsRule.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/script/ScriptError.h"
#include "tests/sdk/ads/AdsFixture.h"

namespace app {
namespace {

using sdk::AdKind;
using sdk::Availability;
using sdk::ShowResult;

// Splits on runs of whitespace and knows no quotes. An empty line gives an empty list, which is
// what the "needs a rule" case feeds the parser.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

AdsRule parse(const std::string& line) {
    return AdsRule::parse(words(line));
}

TEST(AdsRuleParse, EveryRuleOfTheScriptLanguage) {
    using A = AdsRule::Action;
    // Fields that a rule's action does not use hold fillers, and the loop leaves them uncompared:
    // for "close" only the action is checked.
    struct Case {
        const char* line;
        A action;
        AdKind kind;
        Availability availability;
        ShowResult result;
        bool supported;
    };
    // Two words lead to Available: the interstitial and rewarded formats say "loaded", while
    // placements say "ready". The table of wrong lines holds the swapped forms.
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
        // Names the script line in a failure, since all rows share the same checks.
        SCOPED_TRACE(c.line);
        const AdsRule rule = parse(c.line);
        EXPECT_EQ(rule.action, c.action);
        if (c.action == A::SetAvailability) {
            EXPECT_EQ(rule.kind, c.kind);
            EXPECT_EQ(rule.availability, c.availability);
        }
        if (c.action == A::SetResult) {
            EXPECT_EQ(rule.result, c.result);
        }
        if (c.action == A::SetSupported) {
            EXPECT_EQ(rule.supported, c.supported);
        }
    }
}

TEST(AdsRuleParse, WrongLinesSayWhatIsWrong) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Messages are compared whole, so a change of wording in the parser has to be made here too.
    // "placement default" is reported as a wrong word count, and "Interstitial" as unknown because
    // rule names are case-sensitive.
    const Case cases[] = {
        {"", "ads: ads needs a rule"},
        {"popup loaded", "ads: unknown ads rule 'popup'"},
        {"interstitial ready", "ads: ads interstitial takes loaded or none, not 'ready'"},
        {"placement default loaded", "ads: ads placement default takes ready or none, not 'loaded'"},
        {"placement video ready", "ads: unknown placement 'video' (default or rewardedVideo)"},
        {"placement default", "ads: ads placement takes 2 words after it"},
        {"banner", "ads: ads banner takes 1 word after it"},
        {"close now", "ads: ads close takes 0 words after it"},
        {"result maybe", "ads: ads result takes finished, skipped or failed, not 'maybe'"},
        {"supported perhaps", "ads: ads supported takes yes or no, not 'perhaps'"},
        {"Interstitial loaded", "ads: unknown ads rule 'Interstitial'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            parse(c.line);
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.says);
        }
    }
}

// Applied, each rule reaches the stand-ins through their control surface.
class AdsRuleApply : public sdk::test::AdsFixture {};

TEST_F(AdsRuleApply, AppliedRulesReachTheNetworks) {
    // Has to come first: the backend reports no placement ready before it is initialized, whatever
    // its rule says.
    platform->orvane().initialize("game");
    parse("placement default ready").apply(*ads);
    EXPECT_TRUE(platform->orvane().isReady());
    // Support is withdrawn after initialization, so the placement stays ready and the show further
    // down still has an ad to put up.
    parse("supported no").apply(*ads);
    EXPECT_FALSE(platform->orvane().isSupported());
    try {
        // "close" parses without trouble, so the error expected here comes from apply finding an
        // empty screen.
        parse("close").apply(*ads);
        ADD_FAILURE() << "closed with nothing on screen";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "ads close: no ad is showing");
    }
    platform->orvane().show();
    // No wait is needed after the show: the backend makes the default placement closable from the
    // moment it starts, unlike the rewarded video.
    parse("close").apply(*ads);
    EXPECT_FALSE(ads->showing());
}

}  // namespace
}  // namespace app
