#pragma once
// A camera's view on a screen of some aspect, made again only when the camera's pose, its lens or
// the aspect changed: what asks in a frame whether the camera sees something (every figure, the
// traffic) shares one view instead of making its own.

#include <array>
#include <optional>

#include "engine/render/CameraView.h"

namespace engine {

class Camera;

class CameraViewCache {
  public:
    // The view of `camera` at `aspect`, as CameraView(camera, aspect) makes it.
    const CameraView& of(const Camera& camera, float aspect);

  private:
    // What the view was made from: position, rotation, field of view, near and far planes, aspect.
    using Key = std::array<float, 11>;
    Key key_{};
    std::optional<CameraView> view_;
};

}  // namespace engine
