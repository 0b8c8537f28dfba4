#pragma once
// An object's animation state: the named bool parameters that select its animations, and whether
// it animates at all.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Animator : public Component {
  public:
    // The bool parameters the animator declares; others cannot be set.
    std::vector<std::string> parameters;

    // False for a parameter the animator does not declare (logged once per name).
    bool setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    static void reflect(TypeBuilder<Animator>& b) { b.field("parameters", &Animator::parameters); }

  private:
    std::map<std::string, bool, std::less<>> values_;
};

}  // namespace engine
