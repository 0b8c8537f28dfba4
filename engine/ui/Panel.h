#pragma once
// A coloured rectangle that holds other widgets (a notice, a menu).

#include "engine/ui/UiWidget.h"

namespace engine {

class Panel : public UiWidget {
  public:
    static void reflect(TypeBuilder<Panel>& b) { reflectWidget(b); }
};

}  // namespace engine
