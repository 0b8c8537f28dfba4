#pragma once
// The Android bridge stand-in, one engine service per run: Java classes by name with their static
// fields, Java objects made by class name, and the player class whose static "currentActivity" is
// the running activity. It knows "android.content.Intent" and the player class; an activity's
// started intents are recorded (for scripts and tests) and handed to the share handler, which the
// desktop window sets to put the shared text on its clipboard. A headless run only records.
//
// Nothing a call does comes back to the game: an unknown class, field or method writes one log
// line and the call does nothing.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/android/IntentRecord.h"
#include "sdk/android/JavaClass.h"
#include "sdk/android/JavaObject.h"
#include "sdk/android/JavaValue.h"

namespace engine {
class Log;
}

namespace sdk {

class AndroidBridge {
  public:
    // The engine's player class, whose static "currentActivity" is the running activity.
    static constexpr std::string_view kPlayerClass = "com.kestrune.player.PlayerActivity";

    using ShareHandler = std::function<void(const IntentRecord&)>;

    explicit AndroidBridge(engine::Log& log);
    AndroidBridge(const AndroidBridge&) = delete;
    AndroidBridge& operator=(const AndroidBridge&) = delete;

    // The class of that name; an empty handle (one log line) when the bridge has no such class.
    JavaClass findClass(std::string_view name);
    // A new object of the class, made with `args`; an empty handle (one log line) when the class is
    // unknown or has no constructor taking them.
    JavaObject newObject(std::string_view className, const std::vector<JavaValue>& args = {});

    // Every intent an activity started in this run, oldest first.
    const std::vector<IntentRecord>& startedIntents() const { return started_; }
    // Called with each started intent after it was recorded; an empty handler leaves it at that.
    void setShareHandler(ShareHandler handler) { handler_ = std::move(handler); }

    // For the handles: a static field expected of `kind` ("String" or "Object"), and a call.
    JavaValue staticField(const std::string& className, std::string_view field, std::string_view kind);
    void callMethod(JavaPeer& peer, std::string_view method, const std::vector<JavaValue>& args);

  private:
    struct ClassDef {
        std::map<std::string, JavaValue, std::less<>> statics;
        // Null when the class cannot be constructed from the game; returns null for arguments it
        // takes no constructor for.
        std::function<std::shared_ptr<JavaPeer>(const std::vector<JavaValue>&)> construct;
    };

    void start(const IntentRecord& intent);
    static std::string signature(std::string_view name, const std::vector<JavaValue>& args);

    engine::Log& log_;
    std::map<std::string, ClassDef, std::less<>> classes_;
    std::vector<IntentRecord> started_;
    ShareHandler handler_;
};

}  // namespace sdk
