/*
 * Fills an AdConfig from a JSON file, one string per key of the same name, and turns parser
 * exceptions into a log line.
 */
#include "game/ads/AdConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace game {

AdConfig AdConfig::load(const std::filesystem::path& file, engine::Log& log) {
    AdConfig config;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log.error("ad configuration '" + file.string() + "' cannot be read; ads have no ids");
        return config;
    }
    try {
        const auto j = nlohmann::json::parse(in);
        // An absent key gives an empty string without a log entry; a value that is not a string
        // throws and ends in the handler below.
        const auto text = [&](const char* key) { return j.value(key, std::string()); };
        config.bannerId = text("bannerId");
        config.interstitialId = text("interstitialId");
        config.rewardedId = text("rewardedId");
        config.testDevice = text("testDevice");
        config.bannerTestDevice = text("bannerTestDevice");
        config.gameId = text("gameId");
        config.standaloneBannerId = text("standaloneBannerId");
        config.standaloneInterstitialId = text("standaloneInterstitialId");
        config.standaloneTestDevice = text("standaloneTestDevice");
    } catch (const nlohmann::json::exception& e) {
        log.error("ad configuration '" + file.string() + "' is damaged: " + e.what());
        // A fresh object, not config: if bannerId was read and interstitialId then threw, the
        // banner id must not survive alone.
        return AdConfig{};
    }
    return config;
}

}  // namespace game
