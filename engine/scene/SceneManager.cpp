/*
 * Loads, unloads and saves scenes by name, a name being the file name without its extension.
 * Requests are only queued: a single load waits in pendingSingle_ for applyPendingLoads, additive
 * loads and unloads wait in async_ for advanceAsync. Loads from both go through loadNow, which
 * builds the objects, removes the other scenes if the load is single, and then activates what was
 * built. built_ remembers the objects of each load so that saveText can write them.
 */
#include "engine/scene/SceneManager.h"

#include <fstream>
#include <span>
#include <stdexcept>

#include "engine/io/AtomicFile.h"

#include "engine/scene/SceneFileError.h"

namespace engine {

namespace {
// How many frame ends an asynchronous operation takes before it completes.
constexpr int kAsyncFrames = 1;
}  // namespace

// loader_ takes just the address of prefabs_, so it sees the templates read below. "tree.json"
// becomes the template "tree"; a file that does not parse is logged and left out.
SceneManager::SceneManager(World& world, const std::filesystem::path& scenesDir,
                           const std::filesystem::path& prefabsDir)
    : world_(world), loader_(world, &prefabs_) {
    std::error_code ec;
    if (!prefabsDir.empty() && std::filesystem::is_directory(prefabsDir, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(prefabsDir, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            try {
                prefabs_[entry.path().stem().string()] = Json::parse(in);
            } catch (const Json::exception& e) {
                world_.log().error("prefab '" + entry.path().string() + "' is not valid JSON: " + e.what());
            }
        }
    }
    // An error about the prefab folder must not be reported as one of the scene folder.
    ec.clear();
    for (const auto& entry : std::filesystem::directory_iterator(scenesDir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            build_.emplace(entry.path().stem().string(), entry.path());
        }
    }
    if (ec) world_.log().error("scene folder '" + scenesDir.string() + "' cannot be read: " + ec.message());
}

bool SceneManager::checkInBuild(std::string_view name) {
    if (inBuild(name)) return true;
    world_.log().error("scene '" + std::string(name) + "' is not in the build");
    return false;
}

void SceneManager::load(std::string_view name, LoadMode mode) {
    if (mode == LoadMode::Additive) {
        loadAsync(name);
        return;
    }
    if (!checkInBuild(name)) return;
    // A second single load before applyPendingLoads replaces the first.
    pendingSingle_ = std::string(name);
}

void SceneManager::loadAsync(std::string_view name) {
    if (!checkInBuild(name)) return;
    async_.push_back({true, std::string(name), kAsyncFrames});
}

void SceneManager::unloadAsync(std::string_view name) {
    // The name is not checked here; a scene that is not loaded gives a warning when the operation
    // is due.
    async_.push_back({false, std::string(name), kAsyncFrames});
}

Scene* SceneManager::build(const std::string& name, LoadMode mode, std::vector<SceneObject*>& made) {
    // The loader needs the scene to build into, so it is added first and removed again if the file
    // is refused.
    Scene& scene = world_.addScene(name);
    try {
        made = loader_.build(build_.at(name), scene, mode == LoadMode::Single);
        return &scene;
    } catch (const SceneFileError& e) {
        world_.log().error(std::string("scene '") + name + "' not loaded: " + e.what());
        world_.removeScene(scene);
        return nullptr;
    }
}

bool SceneManager::loadNow(std::string_view nameView, LoadMode mode) {
    if (!checkInBuild(nameView)) return false;
    const std::string name(nameView);
    std::vector<SceneObject*> made;
    // Built before any scene is removed, so a refused file leaves the running scenes in place.
    Scene* scene = build(name, mode, made);
    if (!scene) return false;
    if (mode == LoadMode::Single) {
        // Everything not kept across loads goes, additive scenes included, before the new scene wakes.
        for (Scene* s : world_.scenes()) {
            if (s != scene) world_.removeScene(*s);
        }
        world_.setActiveScene(scene);
    } else if (!world_.activeScene()) {
        world_.setActiveScene(scene);
    }
    std::vector<Ref<SceneObject>>& built = built_[name];
    built.assign(made.begin(), made.end());
    // Scenes that went no longer need theirs.
    std::erase_if(built_, [&](const auto& entry) { return !world_.findScene(entry.first); });
    world_.activateBuilt(made);
    return true;
}

void SceneManager::applyPendingLoads() {
    if (!pendingSingle_) return;
    const std::string name = std::move(*pendingSingle_);
    // A moved-from optional still holds a value, so without the reset the next call would load
    // again. Clearing it before loadNow keeps a request made during the load.
    pendingSingle_.reset();
    // A single load also ends asynchronous work begun for the scenes it replaces.
    async_.clear();
    loadNow(name, LoadMode::Single);
}

void SceneManager::advanceAsync() {
    std::vector<AsyncOp> due;
    std::erase_if(async_, [&](AsyncOp& op) {
        // An operation queued with framesLeft 1 stays at the first call, which lowers it to 0, and
        // is due at the second.
        if (op.framesLeft-- > 0) return false;
        due.push_back(op);
        return true;
    });
    // Due operations have already left async_, so requests made while these run wait for a later
    // call.
    for (const AsyncOp& op : due) {
        if (op.load) {
            loadNow(op.name, LoadMode::Additive);
        } else if (Scene* s = world_.findScene(op.name)) {
            world_.removeScene(*s);
        } else {
            world_.log().warning("unload of scene '" + op.name + "', which is not loaded");
        }
    }
}

SceneWriter::Result SceneManager::saveText(std::string_view name) const {
    const auto it = built_.find(name);
    if (it == built_.end() || !world_.findScene(name))
        throw std::runtime_error("scene '" + std::string(name) + "' is not loaded");
    std::vector<const SceneObject*> objects;
    for (const Ref<SceneObject>& ref : it->second) {
        const SceneObject* o = ref.get();
        // Objects destroyed since the load, or about to be, are left out.
        if (o && !o->destroyQueued()) objects.push_back(o);
    }
    return SceneWriter::write(objects);
}

std::vector<std::string> SceneManager::save(std::string_view name, const std::filesystem::path& file) const {
    SceneWriter::Result result = saveText(name);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(result.text.data());
    AtomicFile::write(file, std::span<const std::uint8_t>(bytes, result.text.size()));
    // A member of a local is not moved on return by itself; without the move the list would be
    // copied.
    return std::move(result.dropped);
}

std::string SceneManager::activeSceneName() const {
    const Scene* s = world_.activeScene();
    return s ? s->name() : std::string();
}

}  // namespace engine
