#pragma once
// A button's scene change: shows an ad, then loads the scene the button names.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class Go : public engine::Component {
  public:
    void GoTo(const std::string& scene);
    static void reflect(engine::TypeBuilder<Go>& b) { b.method("GoTo", &Go::GoTo); }
};

}  // namespace game
