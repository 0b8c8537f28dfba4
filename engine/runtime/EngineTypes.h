#pragma once
// Registers the engine's own component types (shapes, cameras, colliders, UI, audio...).

#include "engine/core/TypeRegistry.h"

namespace engine {

class EngineTypes {
  public:
    static void registerAll(TypeRegistry& types);
};

}  // namespace engine
