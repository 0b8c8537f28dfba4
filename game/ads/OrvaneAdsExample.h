#pragma once
// Starts the second ad network when its scene starts, with the build's game id.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class OrvaneAdsExample : public engine::Component {
  public:
    std::string gameId;

    void start() override;
    static void reflect(engine::TypeBuilder<OrvaneAdsExample>& b);
};

}  // namespace game
