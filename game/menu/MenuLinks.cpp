/*
 * Reads the menu's addresses from a JSON file into plain strings, logging failures instead of
 * throwing JSON errors to the caller.
 */
#include "game/menu/MenuLinks.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace game {

MenuLinks MenuLinks::load(const std::filesystem::path& file, engine::Log& log) {
    MenuLinks links;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log.error("menu links '" + file.string() + "' cannot be read; the menu opens no addresses");
        return links;
    }
    try {
        const auto j = nlohmann::json::parse(in);
        const auto text = [&](const char* group, const char* key) {
            // A missing key gives an empty string, but a missing group or a value that isn't a
            // string throws, which drops the whole file to the handler below.
            return j.at(group).value(key, std::string());
        };
        links.kestrune = text("store", "Kestrune");
        links.kestrune3 = text("store", "Kestrune3");
        links.kestrune4 = text("store", "Kestrune4");
        links.kestrune5 = text("store", "Kestrune5");
        links.brevakor = text("store", "Brevakor");
        links.tolvanesh = text("store", "Tolvanesh");
        links.thisGame = text("store", "thisGame");
        links.rateUs = text("web", "rate_us");
        links.moreGames = text("web", "more_games");
        links.privacyPolicy = text("web", "privacy_policy");
        links.facebook = text("web", "facebook");
    } catch (const nlohmann::json::exception& e) {
        log.error("menu links '" + file.string() + "' are damaged: " + e.what());
        // A fresh object, because links may already be partly filled when a later entry throws.
        return MenuLinks{};
    }
    return links;
}

}  // namespace game
