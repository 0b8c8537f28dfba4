#pragma once
// Draws the game's UI with Dear ImGui: the retained widgets of the scene (panels, texts, buttons
// that press what they are wired to), the immediate-mode labels of the GUI pass and the on-screen
// sticks, in one consistent look that scales with the screen. Knows no platform: pointers come
// from the engine's input service, and a renderer backend draws drawData().
//
// A frame is beginFrame(), any draw calls, endFrame(); pair every beginFrame with an endFrame.

#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiRect.h"

struct ImDrawData;
struct ImVec2;
struct ImDrawList;
struct ImFont;
struct ImFontAtlas;
struct ImGuiContext;

namespace engine {

class Input;
class Log;
class UiDrawing;
class UiSystem;
class World;

class ImGuiUi {
  public:
    // The font of the game's texts; ImGui's own small font stands in when it is missing.
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    explicit ImGuiUi(Log& log, const std::filesystem::path& font = kDefaultFont);
    ~ImGuiUi();
    ImGuiUi(const ImGuiUi&) = delete;
    ImGuiUi& operator=(const ImGuiUi&) = delete;

    // Starts a frame on a screen of `size` pixels; the pointer is the first finger or the mouse
    // that no on-screen stick holds.
    void beginFrame(glm::ivec2 size, float deltaSeconds, const Input* input);
    // The scene's widgets, back to front. Not interactive: buttons show but take no presses (an
    // ad covers them).
    void drawWidgets(World& world, UiSystem& ui, bool interactive);
    // The labels of the last GUI pass that are `inWorld` (drawn before the widgets) or not (after).
    void drawLabels(const UiSystem& ui, bool inWorld);
    void drawSticks(const Input& input);
    void endFrame();
    // What the last endFrame made, for the renderer; null before the first frame.
    const ImDrawData* drawData() const;

    // The font atlas, for another ImGui context drawn over the UI (the window's tools): sharing it,
    // both draw with one texture.
    ImFontAtlas* fonts() const;

    // --- Drawing helpers for overlays in the same look (ad cards) -----------------------------
    float scale() const { return scale_; }
    glm::ivec2 screenSize() const { return screen_; }
    void fillRect(const UiRect& r, glm::vec4 color, float rounding = 0);
    // Text of `size` pixels placed in `r` by shares (0 left/top, 0.5 centre, 1 right/bottom),
    // made smaller to fit the width when `fit` is set, broken into lines of the width when `wrap` is.
    void text(std::string_view text, const UiRect& r, float size, glm::vec2 align, glm::vec4 color,
              bool shadow = true, bool fit = false, bool wrap = false);
    // A button in the game's look; true when a press on it was let go this frame. A button that
    // is not enabled shows greyed; one that takes no input shows as it is but cannot be pressed.
    // The label sits in `labelArea` when it is given (beside a key cap), else on the whole face.
    bool button(const std::string& id, const UiRect& r, std::string_view label, glm::vec4 color,
                bool enabled = true, bool takesInput = true, const UiRect* labelArea = nullptr);
    // Whether the point lies on a widget or a stick of the last frame (where a press is the UI's).
    bool overUi(glm::vec2 point) const;

  private:
    // A drawing's shapes, clipped to its rectangle.
    void drawShapes(const UiDrawing& drawing, const UiRect& clip);
    ImFont* fontFor(float size) const;
    ImDrawList* drawList() const;

    Log& log_;
    ImGuiContext* context_ = nullptr;
    std::vector<std::pair<float, ImFont*>> fonts_;  // by pixel size, smallest first
    glm::ivec2 screen_{1280, 720};
    float scale_ = 1;
    glm::vec2 pointer_{-1, -1};
    bool pointerDown_ = false;
    bool inFrame_ = false;
    std::vector<UiRect> hitAreas_;
    std::vector<UiRect> lastHitAreas_;
    std::vector<ImVec2> corners_;  // a polygon's, as ImGui takes them
};

}  // namespace engine
