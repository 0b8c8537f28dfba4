#pragma once
// An object of a scene: name, tag, layer, active flag, transform, components, owning scene.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class TypeInfo;
class World;

class SceneObject : public Object {
  public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Takes effect at once: enable and disable hooks of the affected components run inside.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const { return transform_.parent() ? &transform_.parent()->object() : nullptr; }

    Scene* scene() const { return scene_; }
    World* world() const { return world_; }
    bool keptAcrossLoads() const;
    bool destroyQueued() const { return destroyQueued_; }
    // Later-made objects have higher numbers: the order of the world's objects list.
    std::uint64_t loadOrder() const { return order_; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent()) {
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // A collider or body is attached (destroyed ones count until they are freed at the frame's
    // end): only such objects' moves are noted for the physics sync.
    bool carriesPhysics() const { return physicsComponents_ > 0; }
    // A body is attached (destroyed ones count until they are freed).
    bool carriesBody() const { return bodyComponents_ > 0; }
    // The object's body for the physics: its first body component not being destroyed, as
    // getComponent finds it; kept as bodies come and go, so that the physics looks at no list.
    Component* physicsBody() const;

    // Adds a component; on an active object its creation and enable hooks run at once.
    template <class T>
    T& addComponent() {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        owned->hooks_ = hooksOf<T>();
        attach(std::move(owned), typeInfoOf(typeid(T)));
        return ref;
    }
    Component& addComponent(const TypeInfo& type);

  private:
    friend class World;
    friend class ObjectList;
    void attach(std::unique_ptr<Component> component, const TypeInfo* type);
    const TypeInfo* typeInfoOf(const std::type_info& type) const;

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool built_ = false;  // set once the object's hooks may run (a scene being loaded is not yet)
    Transform transform_;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    int physicsComponents_ = 0;
    int bodyComponents_ = 0;  // body components attached, destroyed ones until they are freed
    mutable Component* body_ = nullptr;
    std::uint64_t order_ = 0;
    std::size_t place_ = 0;  // in the world's list of objects
};

}  // namespace engine
