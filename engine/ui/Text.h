#pragma once
// A UI text widget: the text the game sets, in a font size and alignment.

#include <string>

#include "engine/ui/UiWidget.h"

namespace engine {

class Text : public UiWidget {
  public:
    std::string text;
    int fontSize = 24;
    TextAlign alignment = TextAlign::Center;

    static void reflect(TypeBuilder<Text>& b) {
        reflectWidget(b);
        b.field("text", &Text::text).field("fontSize", &Text::fontSize).field("alignment", &Text::alignment);
    }
};

}  // namespace engine
