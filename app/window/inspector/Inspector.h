#pragma once
// The inspector over the running game (F10 opens and closes it): the loaded scenes and their objects
// as a tree with a search by name, the chosen object's place, components and every reflected field
// edited in place, its methods as buttons, picking an object by a click in the view with its
// colliders and trigger volumes drawn as outlines, and "save scene". The game is held while it is
// open (no frame runs) unless "run" is ticked; "step" runs one frame, "1/4 speed" slows it.
//
// It draws with Dear ImGui in a context of its own that shares the game UI's fonts, so that the
// window lays both in one picture; it takes the window's events before the game does.

#include <SDL.h>

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include <imgui.h>

#include "app/window/inspector/InspectorPace.h"
#include "app/window/inspector/ObjectPanel.h"
#include "app/window/inspector/ObjectTree.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Engine;
}

namespace app {

class Inspector {
  public:
    explicit Inspector(ImFontAtlas* fonts);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    bool open() const { return open_; }
    void toggle();
    // Open and "run" not ticked: no frame of the game runs.
    bool holding() const { return open_ && !pace_.running; }
    // How long the next frame of play lasts; none while the game is held.
    std::optional<float> frameTime(float realSeconds) { return pace_.frameTime(open_, realSeconds); }
    InspectorPace& pace() { return pace_; }

    // A window event, while open: true when it is the inspector's (over its panels, typed into
    // them, or anything at all while the game is held), so that the game does not get it.
    bool handle(const SDL_Event& e);

    // Builds the inspector's picture over the game as it stands, for a screen of `screen` pixels.
    void draw(engine::Engine& engine, glm::ivec2 screen, float deltaSeconds);
    // The game's UI with the inspector's picture over it (valid until the next draw).
    const ImDrawData& over(const ImDrawData& game);

    engine::SceneObject* selected() const { return selected_.get(); }
    // Chooses the object under `point` of the view, as a click there does; none when the ray meets
    // nothing.
    void pick(engine::Engine& engine, glm::vec2 point, glm::vec2 screen);
    const std::string& status() const { return status_; }

  private:
    void beginFrame(glm::ivec2 screen, float deltaSeconds);
    void drawToolbar(engine::Engine& engine);
    void drawOutlines(engine::Engine& engine, glm::vec2 screen);
    void saveScene(engine::Engine& engine, const std::string& scene);

    ImGuiContext* context_ = nullptr;
    bool open_ = false;
    InspectorPace pace_;
    ObjectTree tree_;
    ObjectPanel panel_;
    engine::Ref<engine::SceneObject> selected_;
    bool pickTriggers_ = false;
    std::optional<glm::vec2> pickAt_;
    std::string status_;
    std::string saveChoice_;
    // The mouse as the window reported it: presses shorter than a frame still count for one frame.
    ImVec2 mouse_{-1, -1};
    bool pressed_[3] = {};
    bool held_[3] = {};
    float wheel_ = 0;
    ImDrawData merged_;
    std::vector<ImDrawList*> lists_;
};

}  // namespace app
