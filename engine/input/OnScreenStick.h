#pragma once
// An on-screen stick: a round base in a bottom corner of the screen that a finger or the mouse
// grabs and drags. While held, the knob's offset from the centre, up to the base's radius, gives
// two axis values in [-1, 1] (up is +1); let go, both are 0.

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/input/Pointer.h"

namespace engine {

// Which bottom corner of the screen a stick sits in.
enum class StickSide { Left, Right };

template <>
struct EnumNames<StickSide> {
    static constexpr std::array<std::string_view, 2> names{"left", "right"};
};

struct StickPlace {
    glm::vec2 center;
    float radius;
};

class OnScreenStick {
  public:
    OnScreenStick(std::string horizontalAxis, std::string verticalAxis, StickSide side);

    // Where the base lies on a screen of this size: clear of the buttons that sit in the corners.
    static StickPlace place(StickSide side, int screenWidth, int screenHeight);

    // One frame of pointers: grabs one that goes down on the base, follows it, lets go when it
    // comes up. `taken` lists pointers other sticks hold; a grabbed one is added to it.
    void update(const std::vector<Pointer>& pointers, int screenWidth, int screenHeight,
                std::vector<std::int64_t>& taken);

    const std::string& horizontalAxis() const { return horizontalAxis_; }
    const std::string& verticalAxis() const { return verticalAxis_; }
    StickSide side() const { return side_; }
    glm::vec2 value() const { return value_; }
    bool held() const { return pointer_.has_value(); }
    std::optional<std::int64_t> pointer() const { return pointer_; }

  private:
    std::string horizontalAxis_;
    std::string verticalAxis_;
    StickSide side_;
    std::optional<std::int64_t> pointer_;
    glm::vec2 value_{0, 0};
    StickPlace place_{{0, 0}, 0};
};

}  // namespace engine
