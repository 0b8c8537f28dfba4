#pragma once
// Resolves names written in scripts and tools against the live objects, as the scene editor would:
// the first live object in load order on that path.

#include "engine/core/RefResolver.h"
#include "engine/core/World.h"

namespace engine {

class WorldResolver : public RefResolver {
  public:
    explicit WorldResolver(const World& world) : world_(world) {}
    SceneObject* resolve(std::string_view path) const override { return world_.findObject(path); }

  private:
    const World& world_;
};

}  // namespace engine
