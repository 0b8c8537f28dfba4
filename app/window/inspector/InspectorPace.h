#pragma once
// How the game runs under the inspector: held while it is open (no frame runs, nothing moves) unless
// "run" is ticked; one frame at a time by "step"; at a quarter of its speed by "1/4 speed".

#include <optional>

namespace app {

class InspectorPace {
  public:
    // The length of a stepped frame.
    static constexpr float kStep = 1.0f / 60.0f;

    bool running = false;  // the "run" box
    bool quarter = false;  // the "1/4 speed" box

    // One frame at the next call, while held.
    void step() { stepPending_ = true; }
    // How long the next frame lasts given `realSeconds` of real time; none while held. With the
    // inspector closed, the frame is as long as the time that passed, whatever the boxes say.
    std::optional<float> frameTime(bool open, float realSeconds);

  private:
    bool stepPending_ = false;
};

}  // namespace app
