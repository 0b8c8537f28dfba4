/*
 * Answers the menu's buttons by loading a scene, handing an address to the platform, sending an
 * Android share intent or quitting. awake runs first: it copies the links service into links_ and
 * fills the empty address fields from that copy. The sibling-game buttons read links_ directly,
 * while the rate, more-games, policy and Facebook buttons read the fields, which may differ from
 * it. Both groups end in open.
 */
#include "game/menu/MenuScript.h"

#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/Ad.h"
#include "sdk/android/AndroidBridge.h"

namespace game {

namespace {
constexpr const char* kIntentClass = "android.content.Intent";
constexpr const char* kSubject = "Kestrune 2";

// Only a zero-length field counts as empty: one holding a single space is kept as it is. An empty
// address leaves the field empty.
void fillIfEmpty(std::string& field, const std::string& address) {
    if (field.empty()) field = address;
}
}  // namespace

void MenuScript::awake() {
    // This is a copy by value, so later changes inside the service are not seen here. Without the
    // service, links_ keeps its default contents and the four fills below draw on those.
    if (const auto* links = findService<MenuLinks>()) links_ = *links;
    fillIfEmpty(rate_us, links_.rateUs);
    fillIfEmpty(more_games, links_.moreGames);
    fillIfEmpty(privacy_policy, links_.privacyPolicy);
    fillIfEmpty(facebook, links_.facebook);
}

void MenuScript::Play() {
    // The ad is optional: with no Ad instance the level is still loaded. Nothing here looks at a
    // result of the ad call before asking for the scene.
    if (Ad* ad = Ad::ad.get()) ad->AdGoogle();
    service<engine::SceneManager>().load("ToHome1");
}

void MenuScript::open(const std::string& address) {
    service<engine::Platform>().openUrl(address);
}

void MenuScript::Kestrune() {
    open(links_.kestrune);
}
void MenuScript::Kestrune3() {
    open(links_.kestrune3);
}
void MenuScript::Kestrune4() {
    open(links_.kestrune4);
}
void MenuScript::Kestrune5() {
    open(links_.kestrune5);
}
void MenuScript::Brevakor() {
    open(links_.brevakor);
}
void MenuScript::Tolvanesh() {
    open(links_.tolvanesh);
}
void MenuScript::MoreGames() {
    open(more_games);
}
void MenuScript::Rate() {
    open(rate_us);
}
void MenuScript::PP() {
    open(privacy_policy);
}
void MenuScript::Facebook() {
    open(facebook);
}

void MenuScript::ShareTo() {
    startRoutine(ShareScreenshot());
}

engine::Routine MenuScript::ShareScreenshot() {
    co_await engine::WaitForEndOfFrame{};
    if (service<engine::Platform>().isEditor()) co_return;
    auto* bridge = findService<sdk::AndroidBridge>();
    // Without a bridge there is no Java side to call, so the routine ends and no share is offered.
    if (!bridge) co_return;
    const sdk::JavaClass intentClass = bridge->findClass(kIntentClass);
    // The class gives access to the static constants used as action and extra keys; this instance
    // is the one that carries them to the other app.
    const sdk::JavaObject intent = bridge->newObject(kIntentClass);
    intent.call("setAction", {intentClass.getStaticString("ACTION_SEND")});
    intent.call("putExtra", {intentClass.getStaticString("EXTRA_TEXT"), links_.thisGame});
    intent.call("putExtra", {intentClass.getStaticString("EXTRA_SUBJECT"), std::string(kSubject)});
    intent.call("setType", {std::string("text/plain")});
    // startActivity has to be called on an Android context, so the running activity is taken from
    // the player class's static field.
    const sdk::JavaClass player = bridge->findClass(sdk::AndroidBridge::kPlayerClass);
    const sdk::JavaObject activity = player.getStaticObject("currentActivity");
    // Android lets the person pick the app; the result is not looked at.
    activity.call("startActivity", {intent});
}

void MenuScript::Exit() {
    service<engine::Platform>().quit();
}

void MenuScript::reflect(engine::TypeBuilder<MenuScript>& b) {
    // ShareScreenshot is not listed here; ShareTo is the listed entry, and it starts the routine.
    b.field("rate_us", &MenuScript::rate_us)
        .field("more_games", &MenuScript::more_games)
        .field("privacy_policy", &MenuScript::privacy_policy)
        .field("facebook", &MenuScript::facebook)
        .method("Play", &MenuScript::Play)
        .method("Kestrune", &MenuScript::Kestrune)
        .method("Kestrune3", &MenuScript::Kestrune3)
        .method("Kestrune4", &MenuScript::Kestrune4)
        .method("Kestrune5", &MenuScript::Kestrune5)
        .method("Brevakor", &MenuScript::Brevakor)
        .method("Tolvanesh", &MenuScript::Tolvanesh)
        .method("MoreGames", &MenuScript::MoreGames)
        .method("Rate", &MenuScript::Rate)
        .method("PP", &MenuScript::PP)
        .method("Facebook", &MenuScript::Facebook)
        .method("ShareTo", &MenuScript::ShareTo)
        .method("Exit", &MenuScript::Exit);
}

}  // namespace game
