#pragma once
// One row of the settings panel: keeps the text widget on its object showing a setting and its
// value; its buttons call Up and Down, which change the setting and apply it at once.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class SettingRow : public engine::Component {
  public:
    std::string setting;  // a setting's name, e.g. "masterVolume"

    void Up() { change(+1); }
    void Down() { change(-1); }

    void start() override;
    void onEnable() override { show(); }
    void update() override;
    static void reflect(engine::TypeBuilder<SettingRow>& b);

  private:
    void change(int direction);
    void show();
};

}  // namespace game
