/*
 * Turns the words of one ads line into a rule, or into an error text and no rule. The first word
 * is looked up in a table that fixes the word count, and only then does the code branch on it.
 * That order matters: the branches index words[1] and words[2] without testing the size again. On
 * success the error string is left as it was.
 */
#include "sdk/ads/AdsRule.h"

#include <string_view>

namespace sdk {

namespace {

// Only Available and None can come out of here, never Fill. The caller picks the word that means
// Available, and `what` only feeds the message: placement default loaded fails with "ads placement
// default takes ready or none, not 'loaded'".
std::optional<AdsRule> availabilityRule(AdKind kind, std::string_view word, std::string_view onWord,
                                        std::string_view what, std::string& error) {
    AdsRule rule;
    rule.action = AdsRule::Action::SetAvailability;
    rule.kind = kind;
    if (word == onWord) {
        rule.availability = Availability::Available;
    } else if (word == "none") {
        rule.availability = Availability::None;
    } else {
        error = std::string("ads ") + std::string(what) + " takes " + std::string(onWord) +
                " or none, not '" + std::string(word) + "'";
        return std::nullopt;
    }
    return rule;
}

}  // namespace

std::optional<AdsRule> AdsRule::parse(std::span<const std::string> words, std::string& error) {
    if (words.empty()) {
        error = "ads needs a rule";
        return std::nullopt;
    }
    const std::string_view head = words[0];
    // Each rule's first word, and how many words the rule has in all.
    struct Shape {
        std::string_view head;
        std::size_t words;
    };
    // The counts include the first word itself. A new rule needs a row here and a branch below,
    // because a word with a row but no branch would reach the yes/no check at the end.
    static constexpr Shape kShapes[] = {{"interstitial", 2}, {"rewarded", 2}, {"banner", 2},
                                        {"placement", 3},    {"result", 2},   {"supported", 2},
                                        {"close", 1}};
    const Shape* shape = nullptr;
    for (const auto& candidate : kShapes) {
        if (candidate.head == head) shape = &candidate;
    }
    if (!shape) {
        error = "unknown ads rule '" + std::string(head) + "'";
        return std::nullopt;
    }
    if (words.size() != shape->words) {
        // The message counts only the words after the first: placement default has 2 words where 3
        // are needed, so it reports that placement takes 2 words after it.
        const std::size_t after = shape->words - 1;
        error = "ads " + std::string(head) + " takes " + std::to_string(after) +
                (after == 1 ? " word" : " words") + " after it";
        return std::nullopt;
    }

    if (head == "close") {
        AdsRule rule;
        rule.action = Action::Close;
        return rule;
    }
    if (head == "interstitial")
        return availabilityRule(AdKind::Interstitial, words[1], "loaded", head, error);
    if (head == "rewarded") return availabilityRule(AdKind::Rewarded, words[1], "loaded", head, error);
    if (head == "banner") return availabilityRule(AdKind::Banner, words[1], "loaded", head, error);
    if (head == "placement") {
        const std::string_view name = words[1];
        if (name == "default") {
            return availabilityRule(AdKind::DefaultPlacement, words[2], "ready", "placement default", error);
        }
        if (name == "rewardedVideo") {
            return availabilityRule(AdKind::RewardedVideoPlacement, words[2], "ready",
                                    "placement rewardedVideo", error);
        }
        error = "unknown placement '" + std::string(name) + "' (default or rewardedVideo)";
        return std::nullopt;
    }
    const std::string_view value = words[1];
    // Fields that the action does not concern keep their defaults, so a result rule still carries
    // an availability of None; read the action first.
    AdsRule rule;
    if (head == "result") {
        rule.action = Action::SetResult;
        if (value == "finished") {
            rule.result = ShowResult::Finished;
        } else if (value == "skipped") {
            rule.result = ShowResult::Skipped;
        } else if (value == "failed") {
            rule.result = ShowResult::Failed;
        } else {
            error = "ads result takes finished, skipped or failed, not '" + std::string(value) + "'";
            return std::nullopt;
        }
        return rule;
    }
    // Only supported can get this far, as the other words in the table have returned by now.
    rule.action = Action::SetSupported;
    if (value == "yes") {
        rule.supported = true;
    } else if (value == "no") {
        rule.supported = false;
    } else {
        error = "ads supported takes yes or no, not '" + std::string(value) + "'";
        return std::nullopt;
    }
    return rule;
}

}  // namespace sdk
