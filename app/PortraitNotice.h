#pragma once
// What the game says when its screen stands upright: it plays in landscape only.

namespace app {

inline constexpr const char* kPortraitNotice = "Turn your device sideways: Kestrune 2 plays in landscape.";

}  // namespace app
