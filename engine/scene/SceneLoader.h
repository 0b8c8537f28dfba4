#pragma once
// Builds the objects of a scene file (JSON, see docs/scenes.md) into the world. A file with an
// unknown component or field, a wrong value type or a reference that does not resolve is refused
// whole: nothing of it stays, and no hook of it has run.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class SceneLoader {
  public:
    // `prefabs` maps template names to the object entries shared by every scene file; a file's own
    // "templates" take precedence.
    explicit SceneLoader(World& world, const Json* prefabs = nullptr) : world_(world), prefabs_(prefabs) {}

    // Builds every object of the file into `scene` without running hooks; throws SceneFileError.
    // `replacing` (a single load): names outside the file resolve only to objects kept across loads.
    std::vector<SceneObject*> build(const std::filesystem::path& file, Scene& scene, bool replacing = false);
    // The same from JSON text; `fileName` names it in errors.
    std::vector<SceneObject*> buildFromText(const std::string& text, const std::string& fileName,
                                            Scene& scene, bool replacing = false);

  private:
    World& world_;
    const Json* prefabs_;
};

}  // namespace engine
