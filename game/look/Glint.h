#pragma once
// A glint: the ShapeRenderer on its object shows for a moment now and then, as light catching a
// coin. Each glint starts at its own point of the cycle (from where it stands), so that a row of
// pickups does not flash in step.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class Glint : public engine::Component {
  public:
    float periodSeconds = 1.8f;
    float flashSeconds = 0.18f;

    // Whether the glint shows at `t` seconds into its cycle.
    static bool showsAt(float t, float period, float flash);

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<Glint>& b);

  private:
    float time_ = 0;
};

}  // namespace game
