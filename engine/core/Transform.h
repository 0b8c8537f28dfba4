#pragma once
// Position, rotation and scale of a scene object, relative to its parent, with the parent/children tree.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& object() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    // Re-parents; with worldPositionStays the world pose is kept, else the local values are.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform* find(std::string_view childName) const;

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalPosition(glm::vec3 p);
    void setLocalRotation(glm::quat q);
    void setLocalScale(glm::vec3 s);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(glm::vec3 p);
    void setRotation(glm::quat q);

    // Euler angles in degrees, each in [0, 360) when read.
    glm::vec3 eulerAngles() const;
    void setEulerAngles(glm::vec3 degrees);
    void setLocalEulerAngles(glm::vec3 degrees);

    void translate(glm::vec3 delta, Space space = Space::Self);

    glm::vec3 transformDirection(glm::vec3 local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(glm::vec3 world) const;
    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;
    glm::vec3 forward() const { return transformDirection({0, 0, 1}); }
    glm::vec3 right() const { return transformDirection({1, 0, 0}); }
    glm::vec3 up() const { return transformDirection({0, 1, 0}); }

    // Set when this transform or an ancestor changed while its object carries a collider or body;
    // the physics sync reads and clears it.
    bool moved() const { return moved_; }
    void clearMoved() { moved_ = false; }
    // Some object of this subtree, this one included, carries a collider or body.
    bool physicsBelow() const { return physicsBelow_ > 0; }

  private:
    friend class SceneObject;
    friend class World;
    void markMoved();
    void detachFromParent();
    // Position, rotation and lossy scale in the world, found together.
    void worldPose(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const;
    // Adds to the count of this transform and of every ancestor.
    void addPhysicsBelow(int count);

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    // Objects of this subtree (this one included) that carry a collider or body: a move walks
    // only the branches that hold some, not every limb of a figure.
    int physicsBelow_ = 0;
    bool moved_ = false;
};

}  // namespace engine
