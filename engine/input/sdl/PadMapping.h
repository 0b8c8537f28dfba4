#pragma once
// What a game pad's controls mean to the game: the face buttons press the context button (the
// key "e"), jump ("space") and pause ("escape"), Start pauses too; the left stick walks
// ("Horizontal"/"Vertical"), the right stick turns the view ("Mouse X"/"Mouse Y"). Sticks have a
// dead zone so a pad at rest does not drift.

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

namespace engine {

// The pad's buttons by place, as the game controller API names them.
enum class PadButton { South, East, West, North, Start, Back, LeftShoulder, RightShoulder, Other };

class PadMapping {
  public:
    // Share of a stick's travel that reads as rest.
    static constexpr float kDeadZone = 0.2f;
    // View turning per frame at full right-stick travel, in mouse axis units.
    static constexpr float kLookPerFrame = 1.5f;

    // The key a button presses; none for buttons the game leaves alone.
    static std::optional<std::string_view> keyFor(PadButton button);
    // A stick's raw axes (-32768..32767, down positive as pads report them) as a value in the unit
    // disc with up positive; 0 inside the dead zone, rising from 0 at its edge.
    static glm::vec2 stick(std::int16_t rawX, std::int16_t rawY);
};

}  // namespace engine
