#pragma once
// The save system: one per run, kept across scene loads. Carries the town's re-entry point (pos,
// rot), the level last entered through a portal, whether a re-entry point is set, and a queue of
// scenes to unload; writes and reads the save file.

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class SaveSystem : public engine::Component {
  public:
    static engine::Ref<SaveSystem> instance;

    glm::vec3 pos{0.0f};
    bool saved = false;
    float rot = 0;
    std::optional<std::string> level;
    std::vector<std::string> scenesToUnload;

    void addSceneToUnload(const std::string& name);
    void setPos(glm::vec3 p);
    glm::vec3 getPos() const { return pos; }
    void setRot(float p) { rot = p; }
    float getRot() const { return rot; }
    void setLevel(const std::string& l) { level = l; }
    const std::optional<std::string>& getLevel() const { return level; }
    void setSaved(bool l) { saved = l; }
    bool isSaved() const { return saved; }

    // Writes pos, rot and level to the save file; throws engine::IoError and changes nothing on
    // failure, the old file included. Values Load would refuse (a point outside the world, a
    // level name over the limit: see PlayerDataCodec) are not written.
    void Save();
    // Reads the save file into pos, rot and saved; no file: saved = false. A file that cannot be
    // read, or holds a point outside the world, throws engine::IoError and changes nothing.
    void Load();

    void awake() override;
    void update() override;
    static void reflect(engine::TypeBuilder<SaveSystem>& b);

  private:
    std::string saveFilePath() const;
    // Removes the temporary files of saves that never finished; logs, never throws.
    void removeStaleTemporaries();
};

}  // namespace game
