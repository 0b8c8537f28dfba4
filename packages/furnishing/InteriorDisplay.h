#pragma once
// The furnishing package's interior display: shows a set of furnishing props (its child objects)
// and can clean them up, which removes what it shows.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace packages {

class InteriorDisplay : public engine::Component {
  public:
    int cleanupCount = 0;  // how often Cleanup ran in this run

    // Removes the props the display shows (its children), at the end of the frame.
    void Cleanup();

    static void reflect(engine::TypeBuilder<InteriorDisplay>& b);
};

}  // namespace packages
