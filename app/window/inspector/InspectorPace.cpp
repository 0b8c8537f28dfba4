/*
 * Picks the next frame's length from the boxes; each call uses up a pending step, even if running
 * or closed.
 */
#include "app/window/inspector/InspectorPace.h"

namespace app {

std::optional<float> InspectorPace::frameTime(bool open, float realSeconds) {
    const bool stepping = stepPending_;
    stepPending_ = false;
    const float slow = quarter ? 0.25f : 1.0f;
    if (!open) return realSeconds;
    if (running) return realSeconds * slow;
    if (stepping) return kStep;
    return std::nullopt;
}

}  // namespace app
