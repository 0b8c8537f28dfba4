#include "sdk/android/ActivityPeer.h"

#include <memory>

#include "sdk/android/IntentPeer.h"

namespace sdk {

bool ActivityPeer::call(std::string_view method, const std::vector<JavaValue>& args) {
    if (method != "startActivity" || args.size() != 1) return false;
    const auto* peer = std::get_if<std::shared_ptr<JavaPeer>>(&args[0]);
    const auto* intent = peer ? dynamic_cast<const IntentPeer*>(peer->get()) : nullptr;
    if (!intent) return false;
    // A copy: the game may go on changing its intent object after the start.
    start_(intent->record());
    return true;
}

}  // namespace sdk
