#include "engine/input/Input.h"

namespace engine {

float Input::getAxis(std::string_view axis) const {
    float value = 0;
    if (auto it = axes_.find(axis); it != axes_.end()) value += it->second;
    if (auto it = frameAxesNow_.find(axis); it != frameAxesNow_.end()) value += it->second;
    return value;
}

void Input::beginFrame() {
    down_ = std::move(queued_);
    queued_.clear();
    frameAxesNow_ = std::move(frameAxes_);
    frameAxes_.clear();
}

}  // namespace engine
