#include "game/registry.h"

namespace game {

void registerTypes(engine::TypeRegistry& types) {
    (void)types;
}

}  // namespace game
