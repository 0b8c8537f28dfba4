#pragma once
// F9 saves the screen as the next free screenshotN.png of the screenshots folder.

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class TakeScreenshot : public engine::Component {
  public:
    // The number in the last file name; names already taken are skipped.
    std::int32_t count() const { return screenshotCount; }

    void update() override;

  private:
    std::int32_t screenshotCount = 0;
};

}  // namespace game
