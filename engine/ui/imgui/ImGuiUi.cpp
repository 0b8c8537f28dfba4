/*
 * Turns the engine's widgets, labels and sticks into ImGui draw lists, inside one bare window that
 * fills the screen. beginFrame takes over screen size, scale and mouse and opens that window; each
 * draw call then adds to its one draw list, so what is drawn later lies on top; endFrame closes it
 * and leaves the result for drawData. Panels, drawings, buttons and sticks also record their
 * rectangles, which endFrame hands to overUi. A finished press on a scene button goes to the
 * UiSystem as a queued click.
 */
#include "engine/ui/imgui/ImGuiUi.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextWrap.h"
#include "engine/ui/UiDrawing.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Pixel sizes the font atlas holds; other sizes scale the nearest.
constexpr float kFontSizes[] = {18, 28, 42, 64, 96};
// Latin-1, the ellipsis and the euro sign.
const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2026, 0x2026, 0x20AC, 0x20AC, 0};

ImU32 rgba(glm::vec4 c) {
    c = glm::clamp(c, 0.0f, 1.0f);
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}
}  // namespace

// Leaves its new context current and fonts_ with at least one entry, which fontFor relies on when
// it falls back to the last.
ImGuiUi::ImGuiUi(Log& log, const std::filesystem::path& font) : log_(log) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of the UI is kept between runs; without these ImGui writes files into the working folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // With an error code, a path that cannot be examined counts as a missing font instead of
    // throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(font, ec)) {
        for (float size : kFontSizes) {
            ImFontConfig config;
            // 18 and 28 are rasterized at double width for smoother small letters; from 42 up that
            // would only swell the atlas.
            config.OversampleH = size < 40 ? 2 : 1;
            config.OversampleV = 1;
            // ImGui keeps the pointer to kGlyphs until the atlas is built, so the ranges must not
            // be a local array. Sizes are added in the rising order of kFontSizes, which fontFor's
            // search needs.
            if (ImFont* f = io.Fonts->AddFontFromFileTTF(font.c_str(), size, &config, kGlyphs)) {
                fonts_.emplace_back(size, f);
            }
        }
    }
    if (fonts_.empty()) {
        log_.warning("ui: the font '" + font.string() +
                     "' is missing (package fonts-dejavu-core); using a small built-in font");
        // As the only entry it serves every size: fontFor finds it for requests up to about 14.4
        // and falls back to it for larger ones.
        fonts_.emplace_back(13.0f, io.Fonts->AddFontDefault());
    }
    // The atlas's pixels are kept in memory for whatever draws the UI (ImGuiRasterizer reads them).
    io.Fonts->Build();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(0, 0);
    style.WindowBorderSize = 0;
    // New draw lists start with this flag; drawShapes takes it away for shapes that are not
    // smooth.
    style.AntiAliasedFill = true;
}

// An open frame is ended while its context still exists. The fonts in fonts_ belong to the
// context's own atlas and go with it.
ImGuiUi::~ImGuiUi() {
    if (inFrame_) endFrame();
    ImGui::DestroyContext(context_);
}

ImFont* ImGuiUi::fontFor(float size) const {
    for (const auto& [px, f] : fonts_) {
        if (px >= size * 0.9f) return f;
    }
    return fonts_.back().second;
}

// Valid only between beginFrame and endFrame, while the full-screen window is the current one; the
// drawing methods share this condition.
ImDrawList* ImGuiUi::drawList() const {
    return ImGui::GetWindowDrawList();
}

void ImGuiUi::beginFrame(glm::ivec2 size, float deltaSeconds, const Input* input) {
    ImGui::SetCurrentContext(context_);
    // A window with no area counts as one pixel each way, so the layout never gets a zero size.
    screen_ = glm::max(size, glm::ivec2(1));
    scale_ = UiLayout(screen_.x, screen_.y).scale();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(screen_.x), static_cast<float>(screen_.y));
    // ImGui requires a time step above zero, so a zero or negative one becomes a sixtieth of a
    // second.
    io.DeltaTime = deltaSeconds > 0 ? deltaSeconds : 1.0f / 60.0f;

    // Without an input or a mouse the button counts as up, while pointer_ keeps its last place, at
    // first (-1, -1), off the screen.
    pointerDown_ = false;
    // The mouse only: fingers press buttons through the UI service, each on its own.
    if (const Pointer* mouse = input ? input->pointer(Pointer::kMouse) : nullptr) {
        pointer_ = mouse->position;
        // A press let go within the frame still counts as down for this frame.
        pointerDown_ = mouse->held || mouse->pressed;
    }
    // Must be set before NewFrame, which works out hovering and presses from them.
    io.MousePos = ImVec2(pointer_.x, pointer_.y);
    io.MouseDown[0] = pointerDown_;

    ImGui::NewFrame();
    // Place and size hold for the next Begin alone; giving them each frame lets the window follow
    // a resized screen.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    // The name after ## is only an identifier. Without a background the scene shows between the
    // widgets, and a press does not raise this window over other ImGui windows.
    ImGui::Begin("##screen", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse);
    inFrame_ = true;
}

void ImGuiUi::endFrame() {
    if (!inFrame_) return;
    ImGui::End();
    ImGui::Render();
    inFrame_ = false;
    // Swapped only here, so overUi answers from a complete frame even while the next is being
    // drawn. A moved-from vector has no promised content, hence the clear.
    lastHitAreas_ = std::move(hitAreas_);
    hitAreas_.clear();
}

// ImGui's getters read the current context, so this one is made current and stays so; a caller
// working in another context must set its own again. drawData does the same.
ImFontAtlas* ImGuiUi::fonts() const {
    ImGui::SetCurrentContext(context_);
    return ImGui::GetIO().Fonts;
}

const ImDrawData* ImGuiUi::drawData() const {
    ImGui::SetCurrentContext(context_);
    return ImGui::GetDrawData();
}

// Texts, key caps and labels record no area, so a point on them counts only if a panel, drawing,
// button or stick lies there too.
bool ImGuiUi::overUi(glm::vec2 p) const {
    return std::any_of(lastHitAreas_.begin(), lastHitAreas_.end(),
                       [&](const UiRect& r) { return r.contains(p.x, p.y); });
}

void ImGuiUi::fillRect(const UiRect& r, glm::vec4 color, float rounding) {
    drawList()->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), rgba(color), rounding);
}

void ImGuiUi::text(std::string_view text, const UiRect& r, float size, glm::vec2 align, glm::vec4 color,
                   bool shadow, bool fit, bool wrap) {
    if (text.empty() || size <= 0) return;
    ImFont* font = fontFor(size);
    // Captures font and size by reference, so after the shrinking below it measures with the new
    // ones.
    const auto measure = [&](std::string_view piece) {
        return font->CalcTextSizeA(size, FLT_MAX, 0, piece.data(), piece.data() + piece.size()).x;
    };
    if (fit && !wrap) {
        const float w = measure(text);
        // Leaves 8% of the width free: a 24 pixel text 184 wide in a box of 100 gets 24 * 92 / 184
        // = 12 pixels. The font is then chosen again for the smaller size.
        if (w > r.w * 0.92f && w > 0) {
            size *= r.w * 0.92f / w;
            font = fontFor(size);
        }
    }
    const std::vector<std::string> lines =
        wrap ? TextWrap::lines(text, r.w, measure) : std::vector<std::string>{std::string(text)};
    const float lineHeight = font->CalcTextSizeA(size, FLT_MAX, 0, "Ag").y;
    // Aligns the lines as one block: two lines of 20 in a height of 100, centred, start 30 down.
    // Too many lines make the offset negative, and a centred block sticks out equally above and
    // below.
    float y = r.y + (r.h - lineHeight * static_cast<float>(lines.size())) * align.y;
    // The shadow's offset grows with the text, 2 pixels at size 44, and is never under 1.
    const float d = std::max(1.0f, size / 22.0f);
    for (const std::string& line : lines) {
        const char* begin = line.data();
        const char* end = line.data() + line.size();
        const ImVec2 at(r.x + (r.w - measure(line)) * align.x, y);
        if (shadow)
            drawList()->AddText(font, size, ImVec2(at.x + d, at.y + d), rgba({0, 0, 0, 0.55f * color.a}),
                                begin, end);
        drawList()->AddText(font, size, at, rgba(color), begin, end);
        y += lineHeight;
    }
}

bool ImGuiUi::button(const std::string& id, const UiRect& r, std::string_view label, glm::vec4 color,
                     bool enabled, bool takesInput, const UiRect* labelArea) {
    bool pressed = false, hovered = false, held = false;
    // ImGui does not accept an invisible button without size, so one under a pixel is drawn but
    // cannot be pressed.
    if (enabled && takesInput && r.w >= 1 && r.h >= 1) {
        ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
        // True on release over the button that took the press. It uses r, not the sunken face, so
        // the sensitive area stays put while held.
        pressed = ImGui::InvisibleButton(id.c_str(), ImVec2(r.w, r.h));
        hovered = ImGui::IsItemHovered();
        held = ImGui::IsItemActive();
    }
    // Disabled wins over held, and held over hovered. Disabled moves 60% towards grey, so a
    // channel of 1 becomes 0.67; hovering lifts 0.5 to 0.605.
    glm::vec3 c(color);
    if (!enabled)
        c = glm::mix(c, glm::vec3(0.45f), 0.6f);
    else if (held)
        c *= 0.8f;
    else if (hovered)
        c = glm::min(c * 1.15f + 0.03f, glm::vec3(1));
    const float rounding = std::min(r.h * 0.3f, 16 * scale_);
    const float drop = (held ? 1.0f : 3.0f) * scale_;
    const float sink = held ? 2.0f * scale_ : 0.0f;
    const UiRect face{r.x, r.y + sink, r.w, r.h};
    fillRect({r.x, r.y + drop, r.w, r.h}, {0, 0, 0, 0.35f * color.a}, rounding);
    fillRect(face, glm::vec4(c, color.a), rounding);
    drawList()->AddRectFilled(ImVec2(face.x, face.y), ImVec2(face.x + face.w, face.y + face.h * 0.5f),
                              rgba({1, 1, 1, 0.12f * color.a}), rounding, ImDrawFlags_RoundCornersTop);
    drawList()->AddRect(ImVec2(face.x, face.y), ImVec2(face.x + face.w, face.y + face.h),
                        rgba(glm::vec4(c * 0.6f, 0.9f * color.a)), rounding, 0,
                        std::max(1.0f, 1.5f * scale_));
    const UiRect area =
        labelArea ? UiRect{labelArea->x, labelArea->y + sink, labelArea->w, labelArea->h} : face;
    // Height 50 at scale 1 gives size 21; height 80 stops at 24.
    const float size = std::min(area.h * 0.42f, 24.0f * scale_);
    text(label, {area.x + 6 * scale_, area.y, area.w - 12 * scale_, area.h}, size, {0.5f, 0.5f},
         {1, 1, 1, enabled ? color.a : 0.7f * color.a}, true, true);
    // Recorded for disabled buttons and those taking no input too, so overUi still reports them.
    hitAreas_.push_back(r);
    return pressed;
}

void ImGuiUi::drawWidgets(World& world, UiSystem& ui, bool interactive) {
    const UiLayout layout(screen_.x, screen_.y);
    const std::vector<UiElement> elements = layout.elements(world);
    // The mouse presses only the button a person sees under it, as a finger does: a panel or a
    // button drawn over another covers it.
    const Button* underMouse = UiLayout::buttonAt(elements, pointer_);
    for (const UiElement& e : elements) {
        switch (e.kind) {
            case UiElementKind::Panel: {
                // Small panels round less: one 20 high at scale 1 gets 5, not 12.
                const float rounding = std::min(12 * scale_, std::min(e.rect.w, e.rect.h) * 0.25f);
                fillRect({e.rect.x, e.rect.y + 3 * scale_, e.rect.w, e.rect.h}, {0, 0, 0, 0.25f * e.color.a},
                         rounding);
                fillRect(e.rect, e.color, rounding);
                drawList()->AddRect(ImVec2(e.rect.x, e.rect.y),
                                    ImVec2(e.rect.x + e.rect.w, e.rect.y + e.rect.h),
                                    rgba({1, 1, 1, 0.10f * e.color.a}), rounding, 0, std::max(1.0f, scale_));
                hitAreas_.push_back(e.rect);
                break;
            }
            case UiElementKind::Text:
                text(e.text, e.rect, e.fontSize, {e.alignX, e.alignY}, e.color, true, false, true);
                break;
            case UiElementKind::Drawing:
                drawShapes(*e.drawing, e.rect);
                hitAreas_.push_back(e.rect);
                break;
            case UiElementKind::Button: {
                char id[48];
                // The address tells buttons with equal labels apart and stays the same from frame
                // to frame, which ImGui needs to match a release to its press.
                std::snprintf(id, sizeof id, "##button%p", static_cast<void*>(e.button));
                const bool capped = !(e.textRect == e.rect);
                // button() must stand first in the condition because it also draws; behind
                // pressable() a button that fails that test would vanish.
                if (button(id, e.rect, e.text, e.color, e.button->interactable,
                           interactive && e.button == underMouse, capped ? &e.textRect : nullptr) &&
                    e.button->pressable()) {
                    ui.queueClick(*e.button);
                }
                break;
            }
            case UiElementKind::KeyCap: {
                const float rounding = std::min(6 * scale_, e.rect.h * 0.3f);
                fillRect({e.rect.x, e.rect.y + 2 * scale_, e.rect.w, e.rect.h}, {0, 0, 0, 0.3f * e.color.a},
                         rounding);
                fillRect(e.rect, e.color, rounding);
                text(e.text, e.rect, e.fontSize, {0.5f, 0.5f}, {0.1f, 0.11f, 0.13f, 1}, false, true);
                break;
            }
        }
    }
}

namespace {
// Corners of a circle: a small icon's look round with eight; a large one gets a corner every pixel
// or so of its rim.
int segments(float radius) {
    // Radius 5 gives 8 corners, 30 gives 30 and 200 gives 64.
    return std::clamp(static_cast<int>(radius), 8, 64);
}
}  // namespace

void ImGuiUi::drawShapes(const UiDrawing& drawing, const UiRect& clip) {
    ImDrawList* list = drawList();
    // The last argument intersects this with the clip already in force, so a drawing cannot widen
    // it.
    list->PushClipRect(ImVec2(clip.x, clip.y), ImVec2(clip.x + clip.w, clip.y + clip.h), true);
    if (drawing.alpha > 0) fillRect(clip, glm::vec4(drawing.color, drawing.alpha));
    const ImDrawListFlags flags = list->Flags;
    for (const UiDrawing::Shape& s : drawing.shapes()) {
        const glm::vec4& color = s.color;
        list->Flags = s.smooth ? flags : flags & ~ImDrawListFlags_AntiAliasedFill;
        switch (s.kind) {
            case UiDrawing::ShapeKind::Polygon: {
                const std::span<const glm::vec2> corners = drawing.corners(s);
                corners_.clear();
                float turn = 0;  // twice the signed area: above 0 when clockwise on the screen
                for (std::size_t i = 0; i < corners.size(); ++i) {
                    const glm::vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
                    // The remainder in b's index joins the last corner to the first. With y
                    // pointing down, (0,0), (10,0), (10,10) sums to 100, clockwise.
                    turn += a.x * b.y - b.x * a.y;
                    corners_.emplace_back(a.x, a.y);
                }
                // ImGui smooths a polygon's edges outwards only when its corners run clockwise.
                if (turn < 0) std::reverse(corners_.begin(), corners_.end());
                // Fills correctly only convex polygons; ImGui draws nothing for fewer than three
                // corners.
                list->AddConvexPolyFilled(corners_.data(), static_cast<int>(corners_.size()), rgba(color));
                break;
            }
            case UiDrawing::ShapeKind::Disc:
                list->AddCircleFilled(ImVec2(s.center.x, s.center.y), s.radius, rgba(color),
                                      segments(s.radius));
                break;
            case UiDrawing::ShapeKind::Ring:
                list->AddCircle(ImVec2(s.center.x, s.center.y), s.radius, rgba(color), segments(s.radius),
                                s.width);
                break;
            case UiDrawing::ShapeKind::Text:
                text(drawing.text(s), s.box, s.fontSize, {0.5f, 0.5f}, color, false, true);
                break;
        }
    }
    // The whole window shares this list, so flags and clip must be restored or later widgets would
    // inherit them.
    list->Flags = flags;
    list->PopClipRect();
}

void ImGuiUi::drawLabels(const UiSystem& ui, bool inWorld) {
    for (const GuiLabel& l : ui.labels()) {
        // One call with each value of inWorld draws every label exactly once.
        if (l.inWorld != inWorld) continue;
        text(l.text, {l.x, l.y, l.w, l.h}, static_cast<float>(l.style.fontSize),
             UiLayout::labelAlignment(l.style), l.style.color, false, false);
    }
}

void ImGuiUi::drawSticks(const Input& input) {
    for (const auto& [id, stick] : input.sticks()) {
        const StickPlace place = OnScreenStick::place(stick.side(), screen_.x, screen_.y);
        const ImVec2 c(place.center.x, place.center.y);
        drawList()->AddCircleFilled(c, place.radius, rgba({0.05f, 0.07f, 0.1f, 0.35f}), 48);
        drawList()->AddCircle(c, place.radius, rgba({1, 1, 1, 0.45f}), 48, std::max(1.5f, 2.5f * scale_));
        const glm::vec2 v = stick.value();
        // Stick values point up with positive y while screen rows grow downwards, hence the minus:
        // (0, 1) puts the knob one radius above the centre.
        const ImVec2 knob(c.x + v.x * place.radius, c.y - v.y * place.radius);
        drawList()->AddCircleFilled(knob, place.radius * 0.42f, rgba({1, 1, 1, stick.held() ? 0.85f : 0.6f}),
                                    32);
        // The square around the base circle counts, corners included.
        hitAreas_.push_back({c.x - place.radius, c.y - place.radius, place.radius * 2, place.radius * 2});
    }
}

}  // namespace engine
