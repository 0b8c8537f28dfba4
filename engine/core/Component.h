#pragma once
// Base of every behaviour attached to a scene object. Hooks are overridden only where needed; a
// component without update, late update or GUI hooks costs nothing per frame.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/ServiceRegistry.h"

namespace engine {

class Collider;
class SceneObject;
class Transform;
class TypeInfo;
class World;

// Which per-frame and physics hooks a component type overrides (found at compile time).
enum HookMask : unsigned {
    HookUpdate = 1u << 0,
    HookLateUpdate = 1u << 1,
    HookGui = 1u << 2,
    HookTrigger = 1u << 3,
};

// What a component is to the physics sync. The physics components set it as they are made, so the
// sync tells colliders and bodies apart, and objects without either, by a field rather than casts.
enum class PhysicsKind : std::uint8_t { None, Collider, Body };

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const TypeInfo* type() const { return type_; }
    std::string_view typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // --- Engine hooks, in the order they first run -------------------------------------------
    // Creation: the object, its components and (for a loaded scene) every object of the scene
    // exist and have their field values; other components' awake may not have run yet.
    virtual void awake() {}
    // Enable: after awake, and again each time the component or its object becomes active.
    virtual void onEnable() {}
    virtual void onDisable() {}
    // Start: once, before the first update; every awake of a newly loaded scene has run, and all
    // its start hooks run before any of its updates.
    virtual void start() {}
    // Per-frame update: after the frame's fixed steps; time is the frame's.
    virtual void update() {}
    // Late update: after every update of the frame (and the routines and delayed calls due).
    virtual void lateUpdate() {}
    // Trigger contact, during a fixed step; frame time is the step length. Scene changes asked for
    // here (destroy, activate) are applied safely.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    // Immediate-mode GUI pass: after late updates, once a frame.
    virtual void onGUI() {}
    // Destroy: at the end of the frame the object or component was destroyed, or when its scene
    // goes; routines and delayed calls of the component have ended.
    virtual void onDestroy() {}

    // --- Services for components ------------------------------------------------------------
    // The one way a component reaches an engine or game service (scenes, preferences, input,
    // physics, render, audio, UI, platform, log, ad networks, ...). service<T>() throws when the
    // run has no such service; findService<T>() returns null for services a run may lack.
    template <class T>
    T& service() const {
        return services().get<T>();
    }
    template <class T>
    T* findService() const {
        return services().find<T>();
    }
    // Starts a routine owned by this component; it runs at once up to its first wait.
    void startRoutine(Routine routine);
    // Calls the reflected method `method` of this component after `delay` seconds of game time.
    void invoke(std::string method, float delay);
    unsigned hooks() const { return hooks_; }
    PhysicsKind physicsKind() const { return physicsKind_; }
    // Destroyed this frame: still attached until the frame ends, but no longer found.
    bool destroyQueued() const { return destroyQueued_; }

  protected:
    explicit Component(PhysicsKind kind) : physicsKind_(kind) {}

  private:
    ServiceRegistry& services() const;
    friend class SceneObject;
    friend class World;
    friend class ComponentList;
    friend class ComponentIndex;
    SceneObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    unsigned hooks_ = 0;
    PhysicsKind physicsKind_ = PhysicsKind::None;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not
    bool destroyQueued_ = false;
    bool scheduled_ = false;  // it started a routine or a delayed call once: its destroy ends them
    // Load order: its object's place among the world's objects, and its own among the world's
    // components (those of one object come in the order they were added).
    std::uint64_t objectOrder_ = 0;
    std::uint64_t attachOrder_ = 0;
    // Its places in the world's lists: updates, late updates, GUI pass, and its class's.
    std::uint32_t updatePlace_ = 0;
    std::uint32_t lateUpdatePlace_ = 0;
    std::uint32_t guiPlace_ = 0;
    std::uint32_t kindPlace_ = 0;
    std::uint32_t kind_ = 0;
};

template <class T>
constexpr unsigned hooksOf() {
    static_assert(std::is_base_of_v<Component, T>);
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) mask |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) mask |= HookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGUI), void (Component::*)()>) mask |= HookGui;
    using TriggerHook = void (Component::*)(Collider&);
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), TriggerHook> ||
                  !std::is_same_v<decltype(&T::onTriggerStay), TriggerHook> ||
                  !std::is_same_v<decltype(&T::onTriggerExit), TriggerHook>) {
        mask |= HookTrigger;
    }
    return mask;
}

}  // namespace engine
