#pragma once
// Small value types shared by the two ad network stand-ins: kinds, rules, results and events.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sdk {

using AdTime = std::chrono::steady_clock::time_point;
// Where the stand-in reads the time; empty means the steady clock.
using AdClock = std::function<AdTime()>;
// Runs a task on the game's main thread; must accept calls from any thread.
using MainThreadPost = std::function<void(std::function<void()>)>;

// Every kind of ad the two networks offer, in the order `print ads` lists them.
enum class AdKind { Interstitial, Rewarded, DefaultPlacement, RewardedVideoPlacement, Banner };
inline constexpr int kAdKindCount = 5;

// What a kind of ad has available. `Fill` is the timed fill of play; the other two are the
// scripted rules: every load completes at once, or none ever does.
enum class Availability { Fill, Available, None };

// The outcome of a second-network show, as passed to a result callback.
enum class ShowResult { Failed, Skipped, Finished };

enum class AdPosition { Top, Bottom };

struct AdSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const AdSize&, const AdSize&) = default;
};
// The first network's standard banner size, in density-independent pixels.
inline constexpr AdSize kBannerSize{320, 50};

// Arguments of a first-network closed event.
struct AdEventArgs {
    AdKind kind;
    std::string adUnitId;
};

// What a rewarded video grants.
struct Reward {
    std::string type;
    double amount = 0;
};

using ClosedHandler = std::function<void(const AdEventArgs&)>;
using RewardedHandler = std::function<void(const Reward&)>;
// Identifies one attached handler so that its owner can detach it before it goes away.
using HandlerId = std::uint64_t;

// Options of a second-network show; the result callback runs on the main thread.
struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

// The full-screen ad on top of the screen, for a renderer.
struct ShowingAd {
    AdKind kind;
    std::string name;  // ad unit id, or placement name (empty for the default placement)
    bool closable = false;
};

// A banner view that is on screen now.
struct BannerInfo {
    std::string adUnitId;
    AdSize size;
    AdPosition position;
};

// One first-network load as it reached the network.
struct AdRequestRecord {
    AdKind kind;
    std::string adUnitId;
    std::vector<std::string> testDevices;
};

// One second-network initialisation call.
struct InitializeRecord {
    std::string gameId;
    bool testMode = false;
};

// The name `print ads` uses for a kind.
const char* adKindName(AdKind kind);

}  // namespace sdk
