#pragma once
// Sets the camera's far clipping distance once, at creation, from the device's memory size: a
// scene gives devices with less memory a shorter view.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class CamFar : public engine::Component {
  public:
    int ram1 = 0;  // m <= 1200 MB
    int ram2 = 0;  // 1200 < m <= 2500
    int ram3 = 0;  // 2500 < m <= 3500
    int ram4 = 0;  // m > 3500

    void awake() override;
    static int pick(int memoryMB, int ram1, int ram2, int ram3, int ram4);
    static void reflect(engine::TypeBuilder<CamFar>& b) {
        b.field("ram1", &CamFar::ram1)
            .field("ram2", &CamFar::ram2)
            .field("ram3", &CamFar::ram3)
            .field("ram4", &CamFar::ram4);
    }
};

}  // namespace game
