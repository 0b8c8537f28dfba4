/*
 * Turns the words of one ads line into a rule value and later carries that rule out on the ads
 * control surface. Parsing checks the first word and the word count against a table, then takes a
 * branch per rule, and a mistake is thrown before a rule is returned, so a malformed line changes
 * no ad state. Applying switches on the stored action and reads just the fields that go with it;
 * the others keep their defaults and mean nothing.
 */
#include "app/script/AdsRule.h"

#include <string_view>

#include "app/script/ScriptError.h"
#include "sdk/ads/AdsControl.h"

namespace app {

namespace {

using sdk::AdKind;
using sdk::Availability;
using sdk::ShowResult;

[[noreturn]] void wrong(const std::string& why) {
    throw ScriptError("ads: " + why);
}

// Shared by the plain ad kinds and the placements, which differ in the word that means available
// (loaded or ready) while none is common to both. The match is exact and case-sensitive; `what`
// only serves the message.
AdsRule availabilityRule(AdKind kind, std::string_view word, std::string_view onWord, std::string_view what) {
    AdsRule rule;
    rule.action = AdsRule::Action::SetAvailability;
    rule.kind = kind;
    if (word == onWord) {
        rule.availability = Availability::Available;
    } else if (word == "none") {
        rule.availability = Availability::None;
    } else {
        wrong("ads " + std::string(what) + " takes " + std::string(onWord) + " or none, not '" +
              std::string(word) + "'");
    }
    return rule;
}

}  // namespace

AdsRule AdsRule::parse(std::span<const std::string> words) {
    if (words.empty()) wrong("ads needs a rule");
    const std::string_view head = words[0];
    // Each rule's first word, and how many words the rule has in all.
    struct Shape {
        std::string_view head;
        std::size_t words;
    };
    // The counts include the first word itself, so placement with its name and state is 3. Later
    // branches index words[1] and words[2] without checking, so a new rule needs its right count
    // here.
    static constexpr Shape kShapes[] = {{"interstitial", 2}, {"rewarded", 2}, {"banner", 2},
                                        {"placement", 3},    {"result", 2},   {"supported", 2},
                                        {"close", 1}};
    const Shape* shape = nullptr;
    for (const auto& candidate : kShapes) {
        if (candidate.head == head) shape = &candidate;
    }
    if (!shape) wrong("unknown ads rule '" + std::string(head) + "'");
    if (words.size() != shape->words) {
        // The message leaves the rule's own name out of the count: `ads placement default` has 2
        // of 3 words and is told that placement takes 2 words after it.
        const std::size_t after = shape->words - 1;
        wrong("ads " + std::string(head) + " takes " + std::to_string(after) +
              (after == 1 ? " word" : " words") + " after it");
    }

    if (head == "close") return AdsRule{};
    if (head == "interstitial") return availabilityRule(AdKind::Interstitial, words[1], "loaded", head);
    if (head == "rewarded") return availabilityRule(AdKind::Rewarded, words[1], "loaded", head);
    if (head == "banner") return availabilityRule(AdKind::Banner, words[1], "loaded", head);
    if (head == "placement") {
        const std::string_view name = words[1];
        if (name == "default") {
            return availabilityRule(AdKind::DefaultPlacement, words[2], "ready", "placement default");
        }
        if (name == "rewardedVideo") {
            return availabilityRule(AdKind::RewardedVideoPlacement, words[2], "ready",
                                    "placement rewardedVideo");
        }
        wrong("unknown placement '" + std::string(name) + "' (default or rewardedVideo)");
    }
    const std::string_view value = words[1];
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
            wrong("ads result takes finished, skipped or failed, not '" + std::string(value) + "'");
        }
        return rule;
    }
    // Only supported is left here, since the table let no unknown first word through and the other
    // rules have returned; a new table entry without its own branch would be parsed as supported.
    rule.action = Action::SetSupported;
    if (value == "yes") {
        rule.supported = true;
    } else if (value == "no") {
        rule.supported = false;
    } else {
        wrong("ads supported takes yes or no, not '" + std::string(value) + "'");
    }
    return rule;
}

void AdsRule::apply(sdk::AdsControl& ads) const {
    switch (action) {
        case Action::SetAvailability:
            ads.setAvailability(kind, availability);
            return;
        case Action::SetResult:
            ads.setResult(result);
            return;
        case Action::SetSupported:
            ads.setSupported(supported);
            return;
        case Action::Close:
            if (!ads.close()) throw ScriptError("ads close: no ad is showing");
            return;
    }
}

}  // namespace app
