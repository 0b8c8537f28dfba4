/*
 * Keeps one component alive through scene loads and moves its state to and from a small file.
 * setPos chooses the re-entry point, Save encodes it, and Load decodes it into the fields that the
 * orbit camera reads when it starts in the town. Scene names queued by addSceneToUnload wait for
 * the next update.
 */
#include "game/state/SaveSystem.h"

#include "engine/core/World.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileReader.h"
#include "engine/io/IoError.h"
#include "engine/io/PlayerDataCodec.h"
#include "engine/runtime/EngineConfig.h"
#include "engine/scene/SceneManager.h"
#include "game/state/PlayerData.h"

namespace game {

engine::Ref<SaveSystem> SaveSystem::instance;

namespace {
// A save file holds one small record; anything near this size is not one.
constexpr std::size_t kMaxSaveFileBytes = 64 * 1024;

struct FixedPoint {
    const char* level;
    glm::vec3 pos;
};
// The town's re-entry points in front of the doors of the four levels.
constexpr FixedPoint kFixedPoints[] = {
    {"ToHome1", {336.33f, 20.0f, 172.17f}},
    {"ToGym1", {368.812f, 20.0f, 327.94f}},
    {"ToHorse1", {281.41f, 20.0f, 494.637f}},
    {"ToGarden1", {637.403f, 20.0f, 443.033f}},
};
// Where a player of an old save naming "xxHome" reappears: down on the beach below the streets.
constexpr glm::vec3 kOldHomePoint{841.2722f, 1.210763f, 170.8203f};
}  // namespace

// The first component to wake claims the slot and is kept; a later one, arriving with another
// scene, destroys its whole object and not just itself.
void SaveSystem::awake() {
    if (!instance) {
        world().keepAcrossLoads(object());
        instance = this;
    } else if (instance.get() != this) {
        world().destroy(object());
    }
}

void SaveSystem::update() {
    if (scenesToUnload.empty()) return;
    for (const std::string& name : scenesToUnload) service<engine::SceneManager>().unloadAsync(name);
    // Emptied after the requests, so a queued name is not asked for again next frame. Duplicates
    // are not filtered: a name queued twice is requested twice.
    scenesToUnload.clear();
}

void SaveSystem::addSceneToUnload(const std::string& name) {
    scenesToUnload.push_back(name);
}

// Reads level, so setLevel must come first for a fixed point to apply. With level "ToGym1" the
// result is {368.812, 20, 327.94} whatever p is; with no level or an unlisted name, a p of {10, 0,
// 5} becomes {12, 0, 5}.
void SaveSystem::setPos(glm::vec3 p) {
    if (level) {
        for (const FixedPoint& f : kFixedPoints) {
            if (*level == f.level) {
                pos = f.pos;
                return;
            }
        }
    }
    pos = {p.x + 2, p.y, p.z};
}

std::string SaveSystem::saveFilePath() const {
    return service<engine::EngineConfig>().dataDir.string() + "/playerInfo.dat";
}

void SaveSystem::Save() {
    const PlayerData data{pos.x, pos.y, pos.z, rot, level};
    // Encoding finishes before write is called, so a record that encode refuses never reaches the
    // file.
    engine::AtomicFile::write(saveFilePath(), engine::PlayerDataCodec::encode(data));
}

void SaveSystem::Load() {
    const auto bytes = engine::FileReader::readIfExists(saveFilePath(), kMaxSaveFileBytes);
    if (!bytes) {
        // pos and rot keep their values here; the lowered flag alone makes the camera's start skip
        // the re-entry.
        saved = false;
        return;
    }
    // Decoded into a local first, so that a throw leaves pos, rot and saved as they were.
    PlayerData data;
    try {
        data = engine::PlayerDataCodec::decode(*bytes);
    } catch (const engine::IoError& e) {
        throw engine::IoError(saveFilePath() + ": " + e.what());
    }
    // The optional is tested before it is read, since a record may carry no level. "xxHome"
    // replaces the stored point outright; otherwise 2 is added to the stored x, so 336.33 comes
    // back as 338.33.
    pos = data.l && *data.l == "xxHome" ? kOldHomePoint : glm::vec3{data.x + 2, data.y, data.z};
    rot = data.r;
    saved = true;
}

void SaveSystem::reflect(engine::TypeBuilder<SaveSystem>& b) {
    b.field("pos", &SaveSystem::pos)
        .field("saved", &SaveSystem::saved)
        .field("rot", &SaveSystem::rot)
        .field("level", &SaveSystem::level)
        .field("scenesToUnload", &SaveSystem::scenesToUnload)
        .method("Save", &SaveSystem::Save)
        .method("Load", &SaveSystem::Load)
        .method("addSceneToUnload", &SaveSystem::addSceneToUnload)
        .method("setLevel", &SaveSystem::setLevel);
}

}  // namespace game
