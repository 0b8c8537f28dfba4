#pragma once
// Builds the objects of a scene file (JSON, see docs/scenes.md) into the world. A file with an
// unknown component or field, a wrong value type or a reference that does not resolve is refused
// whole: nothing of it stays, and no hook of it has run. So is a file past the limits below, which
// bound the work of a load by the size of the file: templates expand without copying, and a template
// that includes itself is refused as soon as the cycle shows.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class SceneLoader {
  public:
    // How deep objects nest (a top-level object is at depth 1, its children at 2, ...).
    static constexpr std::size_t kMaxDepth = 32;
    // How many objects one file may build, templates expanded.
    static constexpr std::size_t kMaxObjects = 20000;
    // How many JSON values (objects, arrays, numbers, strings...) the objects of one file may hold,
    // templates expanded: what keeps a small file of nested templates from building without end.
    static constexpr std::size_t kMaxValues = 2000000;
    // How deep JSON values nest anywhere in the file.
    static constexpr std::size_t kMaxNesting = 128;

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
