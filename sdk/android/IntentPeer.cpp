/*
 * Turns setter calls that arrive by name into fields of an intent record. A wrong name, argument
 * count or argument type returns false and leaves the record as it was, and the bridge logs the
 * call.
 */
#include "sdk/android/IntentPeer.h"

#include <string>

namespace sdk {

namespace {
const std::string* stringAt(const std::vector<JavaValue>& args, std::size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}
}  // namespace

bool IntentPeer::call(std::string_view method, const std::vector<JavaValue>& args) {
    if ((method == "setAction" || method == "setType") && args.size() == 1) {
        const std::string* value = stringAt(args, 0);
        if (!value) return false;
        (method == "setAction" ? record_.action : record_.type) = *value;
        return true;
    }
    if (method == "putExtra" && args.size() == 2) {
        const std::string* key = stringAt(args, 0);
        const std::string* value = stringAt(args, 1);
        if (!key || !value) return false;
        // Putting a, b and then a again keeps the order a, b, with the new value under a.
        for (auto& [k, v] : record_.extras) {
            if (k == *key) {
                v = *value;
                return true;
            }
        }
        record_.extras.emplace_back(*key, *value);
        return true;
    }
    return false;
}

}  // namespace sdk
