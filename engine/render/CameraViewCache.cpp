#include "engine/render/CameraViewCache.h"

#include <cstring>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

const CameraView& CameraViewCache::of(const Camera& camera, float aspect) {
    const glm::vec3 p = camera.transform().position();
    const glm::quat q = camera.transform().rotation();
    const Key key{
        p.x,   p.y, p.z, q.x, q.y, q.z, q.w, camera.fieldOfView, camera.nearClipPlane, camera.farClipPlane,
        aspect};
    // Compared bit for bit: the view is kept only for the very values it was made from.
    if (!view_ || std::memcmp(key.data(), key_.data(), sizeof(Key)) != 0) {
        view_.emplace(p, q, camera.fieldOfView, camera.nearClipPlane, camera.farClipPlane, aspect);
        key_ = key;
    }
    return *view_;
}

}  // namespace engine
