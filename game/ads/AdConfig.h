#pragma once
// The build's ad configuration (assets/config/ads.json): ad unit ids, test-device ids and the
// second network's game id, for the ad service and the stand-alone banner and interstitial.

#include <filesystem>
#include <string>

namespace engine {
class Log;
}

namespace game {

struct AdConfig {
    // The ad service (its scene fields, when a scene leaves them empty).
    std::string bannerId;
    std::string interstitialId;
    std::string rewardedId;
    // Second test-device entry of interstitial and rewarded requests, and of banner requests.
    std::string testDevice;
    std::string bannerTestDevice;
    std::string gameId;
    // The stand-alone Banner and Interstitial components.
    std::string standaloneBannerId;
    std::string standaloneInterstitialId;
    std::string standaloneTestDevice;

    // Reads the file; a missing or damaged file is logged and leaves every value empty.
    static AdConfig load(const std::filesystem::path& file, engine::Log& log);
};

}  // namespace game
