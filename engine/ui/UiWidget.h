#pragma once
// The common fields of retained UI widgets: placement and colour. Placement is an anchor on the
// screen edge, an offset from it and a size, in reference pixels of a 1280x720 screen that scale
// with the real one. A widget shows while its object is active in the hierarchy (a panel is hidden
// by deactivating its object).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiAnchor.h"

namespace engine {

class UiWidget : public Component {
  public:
    UiAnchor anchor = UiAnchor::Center;
    glm::vec2 offset{0, 0};
    glm::vec2 size{160, 40};
    glm::vec3 color{1, 1, 1};
    float alpha = 1;

    // Shown on screen: active in the hierarchy and enabled.
    bool visible() const { return isActiveAndEnabled(); }

  protected:
    template <class T>
    static void reflectWidget(TypeBuilder<T>& b) {
        b.field("anchor", &UiWidget::anchor)
            .field("offset", &UiWidget::offset)
            .field("size", &UiWidget::size)
            .field("color", &UiWidget::color)
            .field("alpha", &UiWidget::alpha);
    }
};

}  // namespace engine
