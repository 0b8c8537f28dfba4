#pragma once
// Loads and unloads scenes of the build by name: single mode (takes effect in the next frame and
// destroys everything not kept across loads), additive and unload (asynchronous, complete over
// later frames). The build's scene list is the set of files in the scenes folder.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneWriter.h"

namespace engine {

enum class LoadMode { Single, Additive };

class SceneManager {
  public:
    // Scenes are the *.json files of `scenesDir`; shared templates the *.json files of `prefabsDir`.
    SceneManager(World& world, const std::filesystem::path& scenesDir,
                 const std::filesystem::path& prefabsDir = {});

    bool inBuild(std::string_view name) const { return build_.count(name) > 0; }

    // Single: takes effect at the start of the next frame. Additive: as loadAsync.
    void load(std::string_view name, LoadMode mode = LoadMode::Single);
    // Begins an additive load; the scene's objects appear over later frames.
    void loadAsync(std::string_view name);
    // Begins an unload of the loaded scene of that name.
    void unloadAsync(std::string_view name);
    // Loads at once (start-up and tests); returns false when the scene could not be loaded.
    bool loadNow(std::string_view name, LoadMode mode = LoadMode::Single);

    std::string activeSceneName() const;

    // The loaded scene `name` as a scene file (see SceneWriter): the objects its file built, as they
    // are now, wherever they went (kept across loads, moved under another parent); what the game
    // destroyed or made besides is not in it. Throws std::runtime_error when it is not loaded, and
    // FieldError for a value a file cannot hold.
    SceneWriter::Result saveText(std::string_view name) const;
    // The same written into `file` at once (the old content stays whole if it fails); throws IoError
    // when it cannot be written. Returns the references written as none (see SceneWriter).
    std::vector<std::string> save(std::string_view name, const std::filesystem::path& file) const;
    bool busy() const { return pendingSingle_.has_value() || !async_.empty(); }

    // Frame steps: single loads due at the start of a frame; asynchronous work at its end.
    void applyPendingLoads();
    void advanceAsync();

  private:
    struct AsyncOp {
        bool load;
        std::string name;
        int framesLeft;
    };
    bool checkInBuild(std::string_view name);
    Scene* build(const std::string& name, LoadMode mode, std::vector<SceneObject*>& made);

    World& world_;
    Json prefabs_ = Json::object();
    SceneLoader loader_;
    std::map<std::string, std::filesystem::path, std::less<>> build_;
    std::optional<std::string> pendingSingle_;
    // What each loaded scene's file built, in file order, for saving it back.
    std::map<std::string, std::vector<Ref<SceneObject>>, std::less<>> built_;
    std::vector<AsyncOp> async_;
};

}  // namespace engine
