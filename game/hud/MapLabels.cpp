#include "game/hud/MapLabels.h"

#include <algorithm>

namespace game {

namespace {
bool inside(const engine::UiRect& r, const engine::UiRect& bounds) {
    return r.x >= bounds.x && r.y >= bounds.y && r.x + r.w <= bounds.x + bounds.w &&
           r.y + r.h <= bounds.y + bounds.h;
}
}  // namespace

glm::vec2 MapLabels::boxSize(std::string_view text, float fontSize) {
    // The bold font's widest capitals and digits take about 0.72 of its size, lower case about
    // 0.62; counted generously so that the fitted text is seldom made smaller.
    float width = 0;
    for (const char c : text) width += (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? 0.72f : 0.62f;
    return {(width + 0.45f) * fontSize, 1.3f * fontSize};
}

bool MapLabels::overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void MapLabels::place(std::span<const Wanted> wanted, float fontSize, const engine::UiRect& bounds,
                      std::span<const engine::UiRect> keepClear,
                      std::vector<std::optional<engine::UiRect>>& out) {
    out.assign(wanted.size(), std::nullopt);
    std::vector<engine::UiRect> placed;
    placed.reserve(wanted.size());
    const float gap = std::max(1.0f, fontSize * 0.15f);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const Wanted& w = wanted[i];
        if (w.text.empty()) continue;
        const glm::vec2 size = boxSize(w.text, fontSize);
        const float reach = w.clearance + gap;
        // Above and below keep clear of labels at the icon's sides too.
        const float rise = std::max(reach, size.y / 2 + gap);
        const glm::vec2 at = w.at;
        // Top-left corners of the eight places, in order of preference.
        const glm::vec2 corners[] = {
            {at.x + reach, at.y - size.y / 2},
            {at.x - reach - size.x, at.y - size.y / 2},
            {at.x - size.x / 2, at.y - rise - size.y},
            {at.x - size.x / 2, at.y + rise},
            {at.x + reach, at.y - reach - size.y},
            {at.x + reach, at.y + reach},
            {at.x - reach - size.x, at.y - reach - size.y},
            {at.x - reach - size.x, at.y + reach},
        };
        for (const glm::vec2 c : corners) {
            const engine::UiRect box{c.x, c.y, size.x, size.y};
            if (!inside(box, bounds)) continue;
            const auto hits = [&](const engine::UiRect& other) { return overlap(box, other); };
            if (std::any_of(placed.begin(), placed.end(), hits)) continue;
            if (std::any_of(keepClear.begin(), keepClear.end(), hits)) continue;
            placed.push_back(box);
            out[i] = box;
            break;
        }
    }
}

}  // namespace game
