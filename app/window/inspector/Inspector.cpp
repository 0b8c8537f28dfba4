/*
 * Runs a second ImGui context over the game's own and ties it to the engine. Window events arrive
 * first and are only stored, as mouse state, keys and a pending pick; the next draw feeds them to
 * ImGui, carries out the pick, lays out the panels and adds the outlines. The finished picture is
 * then appended to the game's draw data. Methods entered from outside that switch ImGui's current
 * context put the previous one back before returning, because the game's UI relies on it.
 */
#include "app/window/inspector/Inspector.h"

#include <algorithm>
#include <filesystem>

#include "app/Recorder.h"
#include "app/window/inspector/ColliderOutlines.h"
#include "app/window/inspector/ObjectPicker.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/runtime/Engine.h"

namespace app {

namespace {

const ImU32 kSolid = IM_COL32(90, 230, 120, 255);
const ImU32 kTrigger = IM_COL32(255, 190, 60, 255);
const ImVec4 kRecording{1, 0.35f, 0.3f, 1};

// The inspector's share of the screen's width, and its text size, from the screen's size.
float textScale(glm::ivec2 screen) {
    // Text is at its natural size on a screen 800 pixels high: 720 gives 0.9, while 1080 would
    // give 1.35 and is held to 1.15.
    return std::clamp(static_cast<float>(screen.y) / 800.0f, 0.72f, 1.15f);
}
float panelWidth(glm::ivec2 screen) {
    // At 1280x720 the limits are 537.6 (42% of the width) and 468 (520 at scale 0.9), so the panel
    // is 468 wide. The floor of 300 wins on narrow screens, even past 42%.
    return std::max(300.0f, std::min(0.42f * static_cast<float>(screen.x), 520.0f * textScale(screen)));
}

// ImGui's order of buttons, left, right, middle, which also indexes pressed_ and held_. Callers
// must check for -1, given for other buttons, before indexing.
int buttonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Gathers the object's own colliders and then those of its descendants, depth first, so choosing a
// parent outlines everything under it.
void collectColliders(engine::SceneObject& o, std::vector<engine::Collider*>& out) {
    for (engine::Collider* c : o.getComponents<engine::Collider>()) out.push_back(c);
    for (engine::Transform* child : o.transform().children()) collectColliders(child->object(), out);
}

}  // namespace

Inspector::Inspector(ImFontAtlas* fonts) {
    ImGuiContext* game = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext(fonts);
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of the inspector is kept between sessions; without these ImGui writes files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The atlas is shared with the game's UI, so its first font is named here as this context's
    // default; a null or empty atlas leaves the choice to ImGui.
    if (fonts && !fonts->Fonts.empty()) io.FontDefault = fonts->Fonts[0];
    // The keys ImGui needs for editing, by the window's scan codes.
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
    io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
    io.KeyMap[ImGuiKey_PageUp] = SDL_SCANCODE_PAGEUP;
    io.KeyMap[ImGuiKey_PageDown] = SDL_SCANCODE_PAGEDOWN;
    io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
    io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
    io.KeyMap[ImGuiKey_Insert] = SDL_SCANCODE_INSERT;
    io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
    io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
    io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
    io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
    io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
    io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
    io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
    io.KeyMap[ImGuiKey_Y] = SDL_SCANCODE_Y;
    io.KeyMap[ImGuiKey_Z] = SDL_SCANCODE_Z;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0;
    style.Colors[ImGuiCol_WindowBg].w = 0.9f;
    ImGui::SetCurrentContext(game);
}

Inspector::~Inspector() {
    // ImGui frees an atlas only if the context made it, so the shared fonts outlive this call.
    ImGui::DestroyContext(context_);
}

void Inspector::toggle() {
    open_ = !open_;
    ImGuiContext* game = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    // Keys held as it closed would be held when it opens again.
    ImGuiIO& io = ImGui::GetIO();
    std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
    std::fill(std::begin(held_), std::end(held_), false);
    ImGui::SetCurrentContext(game);
}

bool Inspector::handle(const SDL_Event& e) {
    if (!open_) return false;
    ImGuiContext* game = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // While the game is held, every event type handled below is claimed, wherever the mouse is.
    // Otherwise ImGui's Want flags decide, and those reflect the last frame built, not this event.
    const bool held = holding();
    bool mine = false;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            mouse_ = ImVec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            mine = held || io.WantCaptureMouse;
            break;
        case SDL_MOUSEBUTTONDOWN: {
            const int b = buttonIndex(e.button.button);
            const bool overPanels = io.WantCaptureMouse;
            // pressed_ remembers the press until a frame has seen it, even if the release comes
            // first and clears held_.
            if (b >= 0) pressed_[b] = held_[b] = true;
            // A click in the view, while the game is held, picks what it shows there.
            if (b == 0 && held && !overPanels)
                pickAt_ = glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            mine = held || overPanels;
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            const int b = buttonIndex(e.button.button);
            if (b >= 0) held_[b] = false;
            // The game has the release of a press it had.
            mine = held;
            break;
        }
        case SDL_MOUSEWHEEL:
            // Several wheel events can arrive between two frames, so they add up until
            // beginFrame() hands over the sum and clears it.
            wheel_ += static_cast<float>(e.wheel.y);
            mine = held || io.WantCaptureMouse;
            break;
        case SDL_TEXTINPUT:
            io.AddInputCharactersUTF8(e.text.text);
            mine = held || io.WantTextInput;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int code = e.key.keysym.scancode;
            // The scan code indexes KeysDown directly, as the key map set in the constructor
            // expects, so it has to be within the array.
            if (code >= 0 && code < IM_ARRAYSIZE(io.KeysDown)) io.KeysDown[code] = e.type == SDL_KEYDOWN;
            const SDL_Keymod mods = SDL_GetModState();
            io.KeyShift = (mods & KMOD_SHIFT) != 0;
            io.KeyCtrl = (mods & KMOD_CTRL) != 0;
            io.KeyAlt = (mods & KMOD_ALT) != 0;
            // The game has the release of a key it had.
            mine = held || (io.WantCaptureKeyboard && e.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
    }
    ImGui::SetCurrentContext(game);
    return mine;
}

void Inspector::beginFrame(glm::ivec2 screen, float deltaSeconds) {
    // Leaves the inspector's context current for the drawing that follows; draw() restores the
    // game's at its end.
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // A minimised window can report a size of 0, so each side is at least 1 pixel. ImGui also
    // needs a positive time step, hence the sixtieth of a second when none has passed.
    io.DisplaySize =
        ImVec2(static_cast<float>(std::max(screen.x, 1)), static_cast<float>(std::max(screen.y, 1)));
    io.DeltaTime = deltaSeconds > 0 ? deltaSeconds : 1.0f / 60.0f;
    io.FontGlobalScale = textScale(screen);
    io.MousePos = mouse_;
    for (int b = 0; b < 3; ++b) {
        // A click that goes down and up between two frames has held_ false but pressed_ true, so
        // ImGui sees the button down for this frame and up in the next.
        io.MouseDown[b] = pressed_[b] || held_[b];
        pressed_[b] = false;
    }
    io.MouseWheel = wheel_;
    wheel_ = 0;
    ImGui::NewFrame();
}

void Inspector::draw(engine::Engine& engine, glm::ivec2 screen, float deltaSeconds) {
    ImGuiContext* game = ImGui::GetCurrentContext();
    beginFrame(screen, deltaSeconds);
    const glm::vec2 size(screen);
    // Done before the panels are laid out, so the tree and the object panel already show the new
    // choice in this frame.
    if (pickAt_) {
        pick(engine, *pickAt_, size);
        pickAt_.reset();
    }
    const float width = panelWidth(screen);
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(width, size.y));
    ImGui::Begin("Inspector", nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                     ImGuiWindowFlags_NoScrollWithMouse);
    drawToolbar(engine);
    ImGui::Separator();
    // What the last pick or save said keeps a place of its own at the bottom, so that nothing moves.
    const float footer = 2.6f * ImGui::GetTextLineHeightWithSpacing();
    // The tree takes 40% of what is left above the footer, at least 80 pixels. With 600 pixels
    // left and a footer of 50, that is 220.
    ImGui::BeginChild("##objects",
                      ImVec2(0, std::max(80.0f, (ImGui::GetContentRegionAvail().y - footer) * 0.4f)));
    tree_.draw(engine.world(), selected_);
    ImGui::EndChild();
    ImGui::Separator();
    // A negative height makes ImGui stop that far short of the window's bottom, which leaves room
    // for the status text.
    ImGui::BeginChild("##chosen", ImVec2(0, -footer));
    // The reference is asked anew each frame and can give null, so the pointer isn't kept beyond
    // this block.
    if (engine::SceneObject* o = selected_.get()) {
        panel_.draw(engine, *o);
    } else {
        ImGui::TextDisabled("Choose an object in the tree, or click it in the view.");
    }
    ImGui::EndChild();
    ImGui::BeginChild("##status", ImVec2(0, 0), false, ImGuiWindowFlags_NoScrollbar);
    ImGui::Separator();
    ImGui::TextWrapped("%s", status_.empty() ? "F10 closes the inspector." : status_.c_str());
    ImGui::EndChild();
    ImGui::End();
    // The outlines go into the background list, behind the panels whatever the order here, but
    // they must be added before Render() closes the frame.
    drawOutlines(engine, size);
    ImGui::Render();
    ImGui::SetCurrentContext(game);
}

void Inspector::drawToolbar(engine::Engine& engine) {
    ImGui::Checkbox("run", &pace_.running);
    ImGui::SameLine();
    ImGui::Checkbox("1/4 speed", &pace_.quarter);
    ImGui::SameLine();
    ImGui::BeginDisabled(pace_.running);
    if (ImGui::Button("step")) pace_.step();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::Checkbox("pick triggers", &pickTriggers_);
    // The recorder is an optional service; without one the label is left out.
    if (const auto* recorder = engine.services().find<Recorder>(); recorder && recorder->recording()) {
        ImGui::SameLine();
        ImGui::TextColored(kRecording, "recording");
    }

    // Save scene: the chosen object's scene, or the active one, unless another is chosen here.
    std::vector<std::string> scenes;
    for (const engine::Scene* s : engine.world().scenes()) scenes.push_back(s->name());
    // The default is worked out when saveChoice_ names no scene in the list, as at first or once
    // that scene is gone. An object in a persistent scene, or in none, gives the active scene
    // instead.
    if (std::find(scenes.begin(), scenes.end(), saveChoice_) == scenes.end()) {
        const engine::SceneObject* o = selected_.get();
        saveChoice_ = o && o->scene() && !o->scene()->persistent() ? o->scene()->name()
                                                                   : engine.scenes().activeSceneName();
    }
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.45f);
    if (ImGui::BeginCombo("##scene", saveChoice_.c_str())) {
        for (const std::string& s : scenes) {
            if (ImGui::Selectable(s.c_str(), s == saveChoice_)) saveChoice_ = s;
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    // An empty name would make a file called just ".json", so the button is off until there is a
    // scene to name.
    ImGui::BeginDisabled(saveChoice_.empty());
    if (ImGui::Button("save scene")) saveScene(engine, saveChoice_);
    ImGui::EndDisabled();
}

void Inspector::pick(engine::Engine& engine, glm::vec2 point, glm::vec2 screen) {
    const auto hit = ObjectPicker::pick(engine, point, screen, pickTriggers_);
    // A miss changes only the status line; the earlier selection stays.
    if (!hit) {
        status_ = "Nothing with a collider there.";
        return;
    }
    selected_ = &hit->collider->object();
    tree_.reveal();
    status_ = "Picked '" + hit->collider->object().name() + "', " +
              std::to_string(static_cast<int>(hit->distance)) + " m away" +
              (hit->collider->isTrigger ? " (a trigger volume)" : "") + ".";
}

void Inspector::drawOutlines(engine::Engine& engine, glm::vec2 screen) {
    engine::SceneObject* o = selected_.get();
    const engine::Camera* camera = engine.render().activeCamera();
    if (!o || !camera) return;
    std::vector<engine::Collider*> colliders;
    collectColliders(*o, colliders);
    // The aspect ratio must fit the screen the segments are computed for, or the lines would drift
    // off the objects. The height is kept at 1 or more to avoid dividing by zero.
    const engine::CameraView view(*camera, screen.x / std::max(screen.y, 1.0f));
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    // One pixel up to a height of 540, then growing with it: 2 pixels at 1080.
    const float thickness = std::max(1.0f, screen.y / 540.0f);
    for (const engine::Collider* c : colliders) {
        const ImU32 colour = c->isTrigger ? kTrigger : kSolid;
        for (const auto& [a, b] : ColliderOutlines::segments(view, screen, *c))
            list->AddLine(ImVec2(a.x, a.y), ImVec2(b.x, b.y), colour, thickness);
    }
}

void Inspector::saveScene(engine::Engine& engine, const std::string& scene) {
    // Into the data folder: the shipped file is never written over.
    const std::filesystem::path file = engine.config().dataDir / "scenes" / (scene + ".json");
    // This runs in the middle of an ImGui frame, from the toolbar. An exception let through would
    // leave the frame unfinished and the inspector's context current, so failures end up in the
    // status line and the log.
    try {
        std::filesystem::create_directories(file.parent_path());
        // save() returns a description of each reference it could not write; the scene is still
        // saved, and the status line counts them.
        const std::vector<std::string> dropped = engine.scenes().save(scene, file);
        for (const std::string& d : dropped) engine.log().warning("save scene: " + d + "; written as none");
        engine.log().info("save scene: " + scene + " saved into " + file.string());
        status_ = "Saved scenes/" + scene + ".json in the data folder";
        if (!dropped.empty())
            status_ += " (" + std::to_string(dropped.size()) +
                       (dropped.size() == 1 ? " reference" : " references") + " as none: see the log)";
    } catch (const std::exception& e) {
        status_ = "Cannot save " + scene + ": " + e.what();
        engine.log().error("save scene: " + status_);
    }
}

const ImDrawData& Inspector::over(const ImDrawData& game) {
    // Only pointers are copied, so the game's draw lists must stay alive until the merged picture
    // is rendered. Its lists come first and the inspector's after them, which puts the inspector
    // on top.
    lists_.assign(game.CmdLists, game.CmdLists + game.CmdListsCount);
    merged_ = game;
    ImGuiContext* current = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    // There is no draw data before the first Render(), and then the game's picture goes through
    // alone.
    if (const ImDrawData* mine = ImGui::GetDrawData(); mine && mine->Valid) {
        lists_.insert(lists_.end(), mine->CmdLists, mine->CmdLists + mine->CmdListsCount);
        // A renderer may size its buffers by these totals, so they have to cover the added lists.
        merged_.TotalVtxCount += mine->TotalVtxCount;
        merged_.TotalIdxCount += mine->TotalIdxCount;
    }
    ImGui::SetCurrentContext(current);
    // Set after the insert, which may move the vector's storage.
    merged_.CmdLists = lists_.data();
    merged_.CmdListsCount = static_cast<int>(lists_.size());
    return merged_;
}

}  // namespace app
