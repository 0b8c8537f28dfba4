#pragma once
// The build's menu addresses (assets/config/links.json): the store pages of the maker's six other
// games and of this game (the text a share sends), and the four web addresses of the menu.

#include <filesystem>
#include <string>

namespace engine {
class Log;
}

namespace game {

struct MenuLinks {
    // Store pages.
    std::string kestrune;
    std::string kestrune3;
    std::string kestrune4;
    std::string kestrune5;
    std::string brevakor;
    std::string tolvanesh;
    std::string thisGame;
    // The menu's web addresses (MenuScript's fields, when a scene leaves them empty).
    std::string rateUs;
    std::string moreGames;
    std::string privacyPolicy;
    std::string facebook;

    // Reads the file; a missing or damaged file is logged and leaves every address empty.
    static MenuLinks load(const std::filesystem::path& file, engine::Log& log);
};

}  // namespace game
