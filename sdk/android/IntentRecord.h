#pragma once
// An intent as the activity was asked to start it: action, MIME type and extras in the order they
// were first put (a second put of a key replaces its value in place, as a bundle does).

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

struct IntentRecord {
    std::optional<std::string> action;
    std::optional<std::string> type;
    std::vector<std::pair<std::string, std::string>> extras;

    // The value of one extra; nullopt when it was never put.
    std::optional<std::string> extra(const std::string& key) const {
        for (const auto& [k, v] : extras) {
            if (k == key) return v;
        }
        return std::nullopt;
    }
};

}  // namespace sdk
