#pragma once
// The HUD's horse buttons (jump, dismount): one panel for every horse of the level, so each press
// goes to the horse that is ridden now; with nobody riding a press does nothing.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace packages {

class Horse;

class HorseHud : public engine::Component {
  public:
    void Jump();
    void Dismount();

    static void reflect(engine::TypeBuilder<HorseHud>& b) {
        b.method("Jump", &HorseHud::Jump).method("Dismount", &HorseHud::Dismount);
    }

  private:
    Horse* riddenHorse() const;
};

}  // namespace packages
