// The Android bridge stand-in: a share built the way the menu builds it reaches the record and the
// share handler as it was built, and every call the bridge does not know costs one log line and
// nothing else.

#include "sdk/android/AndroidBridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "sdk/android/IntentPeer.h"

namespace sdk {
namespace {

using Extras = std::vector<std::pair<std::string, std::string>>;

// Gives each test its own bridge and a log with echo turned off, plus short ways to an intent and
// to the activity that starts it.
class AndroidBridgeTest : public ::testing::Test {
  protected:
    AndroidBridgeTest() { log_.setEcho(false); }

    JavaObject intent() { return bridge_.newObject(IntentPeer::kClass); }
    JavaObject activity() {
        return bridge_.findClass(AndroidBridge::kPlayerClass).getStaticObject("currentActivity");
    }
    // Lets a test prove that a sequence of calls was fully known to the bridge, since an unknown
    // call would leave a line.
    std::size_t logLines() const { return log_.lines().size(); }

    // Must stay declared before the bridge, which is built with a reference to it and is destroyed
    // first.
    engine::Log log_;
    AndroidBridge bridge_{log_};
};

TEST_F(AndroidBridgeTest, StartedIntentIsRecordedAsBuiltAndHandedToTheHandler) {
    std::vector<IntentRecord> handled;
    // The handler copies the record, so it can be compared after the call that delivered it has
    // returned.
    bridge_.setShareHandler([&](const IntentRecord& i) { handled.push_back(i); });
    const JavaClass cls = bridge_.findClass(IntentPeer::kClass);
    const JavaObject i = intent();
    i.call("setAction", {cls.getStaticString("ACTION_SEND")});
    i.call("putExtra", {cls.getStaticString("EXTRA_TEXT"), std::string("first")});
    i.call("putExtra", {cls.getStaticString("EXTRA_SUBJECT"), std::string("Kestrune 2")});
    // A second put of a key replaces its value where it stands.
    i.call("putExtra", {cls.getStaticString("EXTRA_TEXT"), std::string("https://a.example/x")});
    i.call("setType", {std::string("text/plain")});
    // Starting is a call on the activity with the intent as its argument. The record is taken at
    // this moment, which is why the later change of type must not show in it.
    activity().call("startActivity", {i});
    // Changing the intent after the start changes nothing that was started.
    i.call("setType", {std::string("image/png")});

    ASSERT_EQ(bridge_.startedIntents().size(), 1u);
    const IntentRecord& r = bridge_.startedIntents()[0];
    EXPECT_EQ(r.action, "android.intent.action.SEND");
    EXPECT_EQ(r.type, "text/plain");
    // The order is that of the first put of each key. EXTRA_TEXT was put first and replaced after
    // EXTRA_SUBJECT, so it stays in front with its new value and there are 2 extras, not 3.
    EXPECT_EQ(r.extras, (Extras{{"android.intent.extra.TEXT", "https://a.example/x"},
                                {"android.intent.extra.SUBJECT", "Kestrune 2"}}));
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].extras, r.extras);
    // The streamed part is evaluated only when the check fails, that is when there is at least one
    // line, so front() is never asked of an empty list.
    EXPECT_EQ(logLines(), 0u) << log_.lines().front().text;
}

TEST_F(AndroidBridgeTest, WithoutAHandlerEachStartIsOnlyRecorded) {
    const JavaObject i = intent();
    activity().call("startActivity", {i});
    // The same object started twice gives two records; starts are not merged.
    activity().call("startActivity", {i});
    ASSERT_EQ(bridge_.startedIntents().size(), 2u);
    // An action that was never set stays empty in the record, so a bare intent can still be
    // started.
    EXPECT_FALSE(bridge_.startedIntents()[0].action);
    EXPECT_TRUE(bridge_.startedIntents()[0].extras.empty());
}

struct FaultCase {
    const char* name;
    // Makes one faulty call on a fresh bridge. Further calls on the empty handle it gets back are
    // allowed, as they must add nothing to the log.
    std::function<void(AndroidBridge&)> act;
    const char* logged;  // what the one log line names
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

// Free functions, since the table below is built outside the fixture and its lambdas receive just
// the bridge.
JavaObject newIntent(AndroidBridge& b) {
    return b.newObject(IntentPeer::kClass);
}
JavaObject currentActivity(AndroidBridge& b) {
    return b.findClass(AndroidBridge::kPlayerClass).getStaticObject("currentActivity");
}

// For a constructor or method the logged fragment is its name with the types of the arguments as
// passed: two strings give "(String, String)", an intent gives its full class name and an empty
// JavaValue gives "null". For a class or a field it is the name that was asked for.
const FaultCase kFaults[] = {
    {"UnknownClass",
     [](AndroidBridge& b) {
         const JavaClass c = b.findClass("android.content.Nothing");
         // The empty handle reads nothing and says nothing more.
         EXPECT_EQ(c.getStaticString("ACTION_SEND"), "");
         EXPECT_FALSE(c.getStaticObject("currentActivity"));
     },
     "android.content.Nothing"},
    {"UnknownClassForAnObject",
     [](AndroidBridge& b) {
         const JavaObject o = b.newObject("android.content.Nothing");
         EXPECT_FALSE(o);
         // A call on the empty object does nothing. A second log line here would break the count
         // of 1 that the test demands.
         o.call("setAction", {std::string("x")});
     },
     "android.content.Nothing"},
    {"ConstructorWithArguments",
     [](AndroidBridge& b) {
         EXPECT_FALSE(b.newObject(IntentPeer::kClass, {std::string("x"), std::string("y")}));
     },
     "Intent(String, String)"},
    {"PlayerClassHasNoConstructor",
     [](AndroidBridge& b) { EXPECT_FALSE(b.newObject(AndroidBridge::kPlayerClass)); }, "PlayerActivity()"},
    {"UnknownStaticField",
     [](AndroidBridge& b) { EXPECT_EQ(b.findClass(IntentPeer::kClass).getStaticString("ACTION_FLY"), ""); },
     "ACTION_FLY"},
    {"StringFieldReadAsObject",
     [](AndroidBridge& b) { EXPECT_FALSE(b.findClass(IntentPeer::kClass).getStaticObject("EXTRA_TEXT")); },
     "EXTRA_TEXT"},
    {"ObjectFieldReadAsString",
     [](AndroidBridge& b) {
         // The field exists but holds an object, so reading it as a string counts as a fault and
         // yields an empty string. The case above covers the opposite mix-up.
         EXPECT_EQ(b.findClass(AndroidBridge::kPlayerClass).getStaticString("currentActivity"), "");
     },
     "currentActivity"},
    {"UnknownMethod", [](AndroidBridge& b) { newIntent(b).call("setFlags", {std::string("1")}); },
     "Intent.setFlags(String)"},
    {"MethodWithTooFewArguments", [](AndroidBridge& b) { newIntent(b).call("putExtra", {std::string("k")}); },
     "putExtra(String)"},
    {"MethodWithAnObjectForAString", [](AndroidBridge& b) { newIntent(b).call("setAction", {newIntent(b)}); },
     "setAction(android.content.Intent)"},
    {"StartActivityWithAString",
     [](AndroidBridge& b) { currentActivity(b).call("startActivity", {std::string("text")}); },
     "startActivity(String)"},
    {"StartActivityWithNull",
     [](AndroidBridge& b) { currentActivity(b).call("startActivity", {JavaValue{}}); },
     "startActivity(null)"},
};

class BridgeFault : public AndroidBridgeTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(BridgeFault, LogsOneLineStartsNothingAndThrowsNothing) {
    // The checks inside a case do not stop it when they fail, so the log and the record are still
    // examined afterwards.
    ASSERT_NO_THROW(GetParam().act(bridge_));
    const auto lines = log_.lines();
    // Fatal, because the next check reads the first line. Exactly 1 also catches a fault that is
    // reported twice.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find(GetParam().logged), std::string::npos) << lines[0].text;
    // Matters most for the two startActivity cases: a refused argument must not leave a record
    // behind.
    EXPECT_TRUE(bridge_.startedIntents().empty());
}

INSTANTIATE_TEST_SUITE_P(Calls, BridgeFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sdk
