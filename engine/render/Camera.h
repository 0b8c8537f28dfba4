#pragma once
// A view into the scene. The enabled camera that was enabled last is the one that draws.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Camera : public Component {
  public:
    float farClipPlane = 1000.0f;
    float nearClipPlane = 0.3f;
    float fieldOfView = 60.0f;  // vertical, in degrees

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<Camera>& b);
};

}  // namespace engine
