/*
 * Holds a table of two Java classes, filled by the constructor, and serves the game's handles from
 * it. findClass and newObject return handles that point back at the bridge, so the bridge must
 * outlive them; the handles then come in again through staticField and callMethod. An intent
 * passed to the activity's startActivity returns through a closure to start, which records it and
 * calls the share handler.
 */
#include "sdk/android/AndroidBridge.h"

#include "engine/core/Log.h"
#include "sdk/android/ActivityPeer.h"
#include "sdk/android/IntentPeer.h"
#include "sdk/android/JavaPeer.h"

namespace sdk {

namespace {
// Names an argument for the log line; an unset value and an empty object handle both read as
// "null".
std::string kindOf(const JavaValue& v) {
    if (std::holds_alternative<std::string>(v)) return "String";
    if (const auto* peer = std::get_if<std::shared_ptr<JavaPeer>>(&v); peer && *peer)
        return std::string((*peer)->className());
    return "null";
}
}  // namespace

AndroidBridge::AndroidBridge(engine::Log& log) : log_(log) {
    ClassDef intent;
    intent.statics = {
        {"ACTION_SEND", std::string(IntentPeer::kActionSend)},
        {"EXTRA_TEXT", std::string(IntentPeer::kExtraText)},
        {"EXTRA_SUBJECT", std::string(IntentPeer::kExtraSubject)},
    };
    intent.construct = [](const std::vector<JavaValue>& args) -> std::shared_ptr<JavaPeer> {
        // The null return makes newObject log a missing constructor and hand back an empty handle.
        if (!args.empty()) return nullptr;
        return std::make_shared<IntentPeer>();
    };
    classes_.emplace(IntentPeer::kClass, std::move(intent));

    // With no construct function set, newObject refuses this class. Its one activity object is
    // shared by every read of the field, and its closure keeps this bridge's address.
    ClassDef player;
    player.statics = {
        {"currentActivity", std::make_shared<ActivityPeer>([this](const IntentRecord& i) { start(i); })},
    };
    classes_.emplace(kPlayerClass, std::move(player));
}

JavaClass AndroidBridge::findClass(std::string_view name) {
    if (!classes_.contains(name)) {
        log_.warning("android: no Java class '" + std::string(name) + "'");
        return {};
    }
    return JavaClass(*this, std::string(name));
}

JavaObject AndroidBridge::newObject(std::string_view className, const std::vector<JavaValue>& args) {
    const auto found = classes_.find(className);
    if (found == classes_.end()) {
        log_.warning("android: no Java class '" + std::string(className) + "'");
        return {};
    }
    std::shared_ptr<JavaPeer> peer = found->second.construct ? found->second.construct(args) : nullptr;
    if (!peer) {
        log_.warning("android: no constructor " + signature(className, args));
        return {};
    }
    return JavaObject(*this, std::move(peer));
}

JavaValue AndroidBridge::staticField(const std::string& className, std::string_view field,
                                     std::string_view kind) {
    const auto cls = classes_.find(className);
    if (cls != classes_.end()) {
        const auto value = cls->second.statics.find(field);
        if (value != cls->second.statics.end()) {
            const bool isString = std::holds_alternative<std::string>(value->second);
            // Whatever is not a string counts as an object. Asking for currentActivity as "String"
            // compares false with true, so it is logged as missing.
            if (isString == (kind == "String")) return value->second;
        }
    }
    log_.warning("android: no static " + std::string(kind) + " field " + className + "." +
                 std::string(field));
    return {};
}

void AndroidBridge::callMethod(JavaPeer& peer, std::string_view method, const std::vector<JavaValue>& args) {
    if (!peer.call(method, args))
        log_.warning("android: no method " + std::string(peer.className()) + "." + signature(method, args));
}

void AndroidBridge::start(const IntentRecord& intent) {
    // Recorded first, so the handler already finds the intent in startedIntents.
    started_.push_back(intent);
    if (handler_) handler_(intent);
}

std::string AndroidBridge::signature(std::string_view name, const std::vector<JavaValue>& args) {
    std::string s(name);
    s += '(';
    // A startActivity call given a string and an empty handle prints as "startActivity(String,
    // null)".
    for (std::size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + kindOf(args[i]);
    return s + ')';
}

}  // namespace sdk
