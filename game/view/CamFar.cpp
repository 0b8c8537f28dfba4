/*
 * Turns the reported memory size into one of four far clipping distances and writes it to the
 * camera on the same object, if there is one.
 */
#include "game/view/CamFar.h"

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"

namespace game {

int CamFar::pick(int m, int r1, int r2, int r3, int r4) {
    // The order matters for the upper tests: 3000 fails this one and takes r3, while 1201 to 2500
    // falls through to r2.
    if (m >= 3501) return r4;
    if (m >= 2501) return r3;
    if (m <= 1200) return r1;
    return r2;
}

void CamFar::awake() {
    auto* camera = object().getComponent<engine::Camera>();
    if (!camera) return;
    camera->farClipPlane =
        static_cast<float>(pick(service<engine::Platform>().systemMemoryMB(), ram1, ram2, ram3, ram4));
}

}  // namespace game
