#pragma once
// The one list of every component type of the game and the engine, by the name scene files use.

#include "engine/core/TypeRegistry.h"

namespace game {

void registerTypes(engine::TypeRegistry& types);

}  // namespace game
