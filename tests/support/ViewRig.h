#pragma once
// Test fixture for the player view: a fresh engine with the game's types and small levels built in
// code (a followed target, an orbit camera, the control manager, walls), so each test sets exactly
// the values it is about.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Euler.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/registry.h"
#include "game/state/SaveSystem.h"
#include "game/view/OrbitCamera.h"
#include "packages/traffic/ControlManager.h"
#include "tests/support/EngineFixture.h"

namespace game::testing {

// The physics layer of the scenery that shortens the camera arm in these levels.
inline constexpr int kSceneryLayer = 8;

class ViewRig : public tests::EngineFixture {
  protected:
    void registerTypes(engine::TypeRegistry& types) override { game::registerTypes(types); }

    // Makes `name` the active scene; new objects go into it.
    engine::Scene& openScene(const std::string& name) {
        engine::Scene& s = world().addScene(name);
        world().setActiveScene(&s);
        return s;
    }

    packages::ControlManager& makeControl(int mode = packages::ControlManager::kMouse) {
        auto& c = world().createObject("Managers").addComponent<packages::ControlManager>();
        c.controlMode = mode;
        return c;
    }

    SaveSystem& makeSaveSystem(bool saved, glm::vec3 pos = glm::vec3(0), float rot = 0) {
        auto& s = world().createObject("SaveSystem").addComponent<SaveSystem>();
        s.saved = saved;
        s.pos = pos;
        s.rot = rot;
        return s;
    }

    struct TargetSetup {
        glm::vec3 position{0.0f};
        bool body = true;
        bool kinematic = true;
        glm::vec3 velocity{0.0f};
    };
    engine::SceneObject& makeTarget(const TargetSetup& setup) {
        engine::SceneObject& o = world().createObject("Player");
        o.transform().setPosition(setup.position);
        if (setup.body) {
            auto& body = o.addComponent<engine::Rigidbody>();
            body.isKinematic = setup.kinematic;
            body.setVelocity(setup.velocity);
        }
        return o;
    }
    engine::SceneObject& makeTarget(glm::vec3 position = glm::vec3(0)) {
        return makeTarget(TargetSetup{position});
    }

    // A camera object at `position` turned by Euler angles (pitch, yaw, roll), with an orbit camera
    // of type Cam following `target`; its start hook runs in the next frame.
    template <class Cam>
    Cam& makeCamera(engine::SceneObject* target, glm::vec3 angles = glm::vec3(0),
                    glm::vec3 position = glm::vec3(0)) {
        engine::SceneObject& o = world().createObject("MainCamera");
        o.transform().setPosition(position);
        o.transform().setRotation(engine::Euler::toQuat(angles));
        o.addComponent<engine::Camera>();
        Cam& cam = o.addComponent<Cam>();
        cam.target = target;
        cam.lineOfSightMask.bits = 1u << kSceneryLayer;
        return cam;
    }

    // A box collider of full size `size` centred at `center` (solid unless `trigger`).
    engine::SceneObject& makeBox(const std::string& name, glm::vec3 center, glm::vec3 size, int layer,
                                 bool trigger = false) {
        engine::SceneObject& o = world().createObject(name);
        o.setLayer(layer);
        o.transform().setPosition(center);
        // Fields are set while the object is inactive: the physics world takes the shape on enable.
        o.setActive(false);
        auto& c = o.addComponent<engine::Collider>();
        c.size = size;
        c.isTrigger = trigger;
        o.setActive(true);
        return o;
    }

    // Frames until the camera's smoothing has settled on its goals.
    void settle(float seconds = 4.0f) { run(seconds); }

    static glm::vec3 eulerOf(const engine::SceneObject& o) { return o.transform().eulerAngles(); }
};

}  // namespace game::testing
