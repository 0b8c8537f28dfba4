#pragma once
// The somersault station: its button plays the move once; each press ends its own move 3 s of
// game time later, so a second press does not lengthen a running one.

#include "game/fitness/FitnessStation.h"

namespace game {

class FitnessSalto : public FitnessStation {
  public:
    static constexpr float kDuration = 3.0f;

    void start() override;
    void Salto();

    static void reflect(engine::TypeBuilder<FitnessSalto>& b) {
        reflectStation(b);
        b.method("Salto", &FitnessSalto::Salto);
    }

  private:
    engine::Routine Stop();
};

}  // namespace game
