#pragma once
// The main menu's buttons: start a game, open the store pages of the maker's other games and the
// menu's web addresses, share this game's store page through Android's share, and quit. Nothing
// happens but on a button press.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "game/menu/MenuLinks.h"

namespace game {

class MenuScript : public engine::Component {
  public:
    // Set in the scene; a field the scene leaves empty takes the build's address.
    std::string rate_us;
    std::string more_games;
    std::string privacy_policy;
    std::string facebook;

    void awake() override;

    // An ad, then the home level.
    void Play();
    // Store pages of the sibling games.
    void Kestrune();
    void Kestrune3();
    void Kestrune4();
    void Kestrune5();
    void Brevakor();
    void Tolvanesh();
    // Exactly the address in the field, whatever it holds.
    void MoreGames();
    void Rate();
    void PP();
    void Facebook();
    // Starts a share routine of its own for every press.
    void ShareTo();
    // A share routine of this component, not started: at the end of the frame it sends this game's
    // store page as plain text to Android's share (nothing inside the editor).
    engine::Routine ShareScreenshot();
    void Exit();

    static void reflect(engine::TypeBuilder<MenuScript>& b);

  private:
    void open(const std::string& address);

    MenuLinks links_;
};

}  // namespace game
