#pragma once
// Owns the scene objects and scenes of a run and drives their lifecycle: creation, enable and
// start hooks, the per-frame lists, copies, and destroys at the end of the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/ComponentIndex.h"
#include "engine/core/ComponentList.h"
#include "engine/core/GameTime.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectList.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class World {
  public:
    World(Log& log, TypeRegistry& types);
    ~World();
    // Destroys every object (their hooks run) and then the services: the end of a run.
    void shutdown();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Log& log() { return log_; }
    TypeRegistry& types() { return types_; }
    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    ServiceRegistry& services() { return services_; }
    const ServiceRegistry& services() const { return services_; }

    // --- Scenes ------------------------------------------------------------------------------
    Scene& addScene(std::string name);
    Scene& persistentScene() { return *persistent_; }
    // Loaded scenes in load order, the keep-across-loads scene excluded.
    std::vector<Scene*> scenes() const;
    Scene* findScene(std::string_view name) const;
    Scene* activeScene() const { return active_; }
    void setActiveScene(Scene* scene) { active_ = scene; }
    // Destroys every object of the scene at once (hooks run) and forgets the scene.
    void removeScene(Scene& scene);

    // --- Objects -----------------------------------------------------------------------------
    // A new object in `scene` (the active scene when null); its hooks run as components are added.
    SceneObject& createObject(std::string name, Scene* scene = nullptr);
    // An object whose hooks wait for activateBuilt(): a scene file under construction.
    SceneObject& createUnbuilt(std::string name, Scene& scene);
    // Runs creation and enable hooks of objects made by createUnbuilt, in order, and queues starts.
    void activateBuilt(const std::vector<SceneObject*>& objects);
    // Throws away objects made by createUnbuilt without running any hook.
    void discardUnbuilt(const std::vector<SceneObject*>& objects);

    void keepAcrossLoads(SceneObject& object);
    // Destroys at the end of the frame, or after `delay` seconds of scaled game time.
    void destroy(SceneObject& object, float delay = 0);
    void destroy(Component& component);
    // A copy of the object with all its children and components, placed at a world pose.
    SceneObject& instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation);

    // First live object in load order named `path` ("Name" or "Parent/Child").
    SceneObject* findObject(std::string_view path) const;
    // The objects in the order they were made (those destroyed this frame among them).
    const ObjectList& objects() const { return objects_; }
    // Every component that is a T, in load order: of built objects, neither destroyed. Found in the
    // world's lists by class, not by a look at each object.
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        const auto is = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        for (Component* c : kinds_.ofClass(std::type_index(typeid(T)), is)) {
            if (findable(*c)) out.push_back(dynamic_cast<T*>(c));
        }
        return out;
    }
    std::vector<Component*> findAllByTypeName(std::string_view typeName) const;

    // Components of a kind that a reader wants every frame (the UI's canvases) join their kind's
    // list as they are enabled and leave it as they are disabled, so that the reader needs no scan
    // of every object. The list is in load order, as findAll's; components destroyed this frame are
    // still on it until their disable hook runs.
    template <class T>
    void list(T& component) {
        list(std::type_index(typeid(T)), component);
    }
    template <class T>
    void unlist(T& component) {
        unlist(std::type_index(typeid(T)), component);
    }
    template <class T>
    std::vector<T*> listed() const {
        std::vector<T*> out;
        for (Component* c : listedOf(std::type_index(typeid(T)))) out.push_back(static_cast<T*>(c));
        return out;
    }
    // The listed components of a kind one by one, as listed() has them but without a copy: for
    // readers in every frame. `f` may not list or unlist components of that kind.
    template <class T, class F>
    void forEachListed(F&& f) const {
        for (Component* c : listedOf(std::type_index(typeid(T)))) f(*static_cast<T*>(c));
    }

    // --- Frame steps (the Engine calls these in frame order) ----------------------------------
    void runStarts();
    void runUpdates();
    void runLateUpdates();
    void runGui();
    void runDestroys();

    // Transforms changed since the last call (for the physics sync).
    void noteMoved(Transform& t) { moved_.push_back(&t); }
    std::vector<Transform*> takeMoved();

    // Called by SceneObject and Component when active or enabled flags change.
    void refreshActive(SceneObject& object);
    // Called by Transform after a new parent: the object joins its parent's scene and activity.
    void reparented(SceneObject& object);
    void refreshComponent(Component& component);
    void attached(Component& component);
    void startRoutine(Component& owner, Routine routine);
    void invoke(Component& owner, std::string method, float delay);

  private:
    // Neither it nor its object is destroyed, and its object is built.
    static bool findable(const Component& c);
    void list(std::type_index kind, Component& component);
    void unlist(std::type_index kind, Component& component);
    const std::vector<Component*>& listedOf(std::type_index kind) const;
    void destroyNow(SceneObject& object);
    void destroyComponentNow(Component& component);
    void collectSubtree(SceneObject& object, std::vector<SceneObject*>& out);
    void setSceneRecursive(SceneObject& object, Scene* scene);
    void callHook(Component& c, void (Component::*hook)(), const char* name);
    void runEach(ComponentList& list, void (Component::*hook)(), const char* name);
    // The component is destroyed: it leaves the lists and is freed at the frame's end.
    void died(Component& c);
    // Frees what was destroyed since the last call: only the destroyed, not a look at every object.
    void reap();

    Log& log_;
    TypeRegistry& types_;
    GameTime time_;
    Scheduler scheduler_;
    ServiceRegistry services_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;
    std::uint32_t nextSceneHandle_ = 1;

    ObjectList objects_;
    ComponentIndex kinds_;
    std::vector<Ref<Component>> pendingStarts_;
    ComponentList updaters_{&Component::updatePlace_};
    ComponentList lateUpdaters_{&Component::lateUpdatePlace_};
    ComponentList guiUsers_{&Component::guiPlace_};
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<Transform*> moved_;
    std::vector<std::pair<std::type_index, std::vector<Component*>>> listed_;
    // Destroyed since the last reap, in the order they went.
    std::vector<Component*> deadComponents_;
    std::vector<SceneObject*> deadObjects_;
    std::uint64_t nextObjectOrder_ = 0;
    std::uint64_t nextAttachOrder_ = 0;
};

}  // namespace engine
