#pragma once
// Puts a first-network banner at the top of the screen when its scene starts. The banner view is
// not kept: it stays up after the component, which cannot hide it.

#include "engine/core/Component.h"

namespace game {

class Banner : public engine::Component {
  public:
    void start() override { RequestBanner(); }

  private:
    void RequestBanner();
};

}  // namespace game
