/*
 * Flattens what is on the screen into one list of rectangles, texts and kinds. of() reads the
 * engine afresh at each call and keeps nothing between calls. It appends in drawing order, so a
 * later entry lies over an earlier one where they overlap. Layout, sticks and ads are all placed
 * from the same screen size.
 */
#include "app/ScreenWidgets.h"

#include "app/AdCardLayout.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiLayout.h"
#include "sdk/ads/AdsPlatform.h"

namespace app {

std::vector<ScreenWidget> ScreenWidgets::of(engine::Engine& engine) {
    const int w = engine.render().screenWidth();
    const int h = engine.render().screenHeight();
    const engine::UiLayout layout(w, h);
    std::vector<ScreenWidget> out;
    for (const engine::UiElement& e : layout.elements(engine.world())) {
        // An element kind not named here is listed as a panel.
        const ScreenWidgetKind kind = e.kind == engine::UiElementKind::Button   ? ScreenWidgetKind::Button
                                      : e.kind == engine::UiElementKind::Text   ? ScreenWidgetKind::Text
                                      : e.kind == engine::UiElementKind::KeyCap ? ScreenWidgetKind::Prompt
                                                                                : ScreenWidgetKind::Panel;
        out.push_back({e.rect, e.text, kind});
    }
    for (const auto& [id, stick] : engine.input().sticks()) {
        const engine::StickPlace p = engine::OnScreenStick::place(stick.side(), w, h);
        // A stick is placed by centre and radius, a rectangle by its top left corner and size:
        // centre (100, 600) with radius 80 gives 20, 520, 160, 160.
        out.push_back({{p.center.x - p.radius, p.center.y - p.radius, 2 * p.radius, 2 * p.radius},
                       "",
                       ScreenWidgetKind::Stick});
    }
    // The ads service may be absent; the list then ends with the sticks.
    if (const auto* ads = engine.services().find<sdk::AdsPlatform>()) {
        const glm::vec2 screen(static_cast<float>(w), static_cast<float>(h));
        // The layout's own scale, so that banners and card are sized by the same factor as the
        // widgets.
        const float s = layout.scale();
        for (const sdk::BannerInfo& b : ads->control().visibleBanners())
            out.push_back({AdCardLayout::bannerRect(b, screen, s), AdCardLayout::bannerText(b),
                           ScreenWidgetKind::Image});
        if (const auto showing = ads->control().showing())
            out.push_back({AdCardLayout::cardRect(screen, s), AdCardLayout::card(*showing, 0).title,
                           ScreenWidgetKind::Image});
    }
    return out;
}

std::string_view ScreenWidgets::kindName(ScreenWidgetKind kind) {
    switch (kind) {
        case ScreenWidgetKind::Button:
            return "button";
        case ScreenWidgetKind::Text:
            return "text";
        case ScreenWidgetKind::Image:
            return "image";
        case ScreenWidgetKind::Panel:
            return "panel";
        case ScreenWidgetKind::Stick:
            return "stick";
        case ScreenWidgetKind::Prompt:
            return "prompt";
    }
    // Reached only by a value outside the enum; without a default case, compilers can warn when a
    // new kind is missing above.
    return "panel";
}

}  // namespace app
