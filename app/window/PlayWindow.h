#pragma once
// The window a person plays in: the SDL window and its devices, what draws its frames (through
// OpenGL or on the CPU), OpenAL sound and the test-ad cards (in the window module, see WindowModule). It
// outlives the runs of a session (a restart makes a new engine); attach() hands it the run that draws in it
// now.

#include <chrono>
#include <memory>
#include <string>

#include "app/GameWindow.h"
#include "app/RunOptions.h"
#include "app/window/AdCards.h"
#include "app/window/Notice.h"
#include "app/window/ShareNotice.h"
#include "app/window/WindowFrame.h"
#include "app/window/inspector/Inspector.h"
#include "engine/audio/openal/OpenAlAudio.h"
#include "engine/core/Log.h"
#include "engine/input/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlUrlOpener.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/imgui/ImGuiUi.h"

namespace engine {
class Engine;
}

namespace app {

class PlayWindow : public engine::RenderBackend, public GameWindow {
  public:
    // Opens the window; throws engine::WindowError (with what to do) when it cannot.
    explicit PlayWindow(const RunOptions& options);
    ~PlayWindow() override;

    void attach(engine::Engine& engine) override;
    void detach() override;
    bool pump() override;
    bool vsync() const override { return window_.vsync(); }
    std::optional<float> pace(float realSeconds) override;
    const std::string& glDescription() const override { return window_.glDescription(); }

    void drawFrame() override;
    void redrawFrame() override;
    engine::Image readFrame() override;
    void showFrame() override;

    Inspector& inspector() { return inspector_; }
    const Notice& notice() const { return notice_; }

  private:
    void forwardLog();
    // The window's own keys: Ctrl+F9 (a recording), F10 (the inspector); then what the inspector
    // takes. True when the game is not to have the event.
    bool takeForTools(const SDL_Event& e);

    // Lines of the window's own devices, handed to the run's log (a run's log ends with the run).
    engine::Log log_;
    engine::SdlWindow window_;
    engine::SdlInput input_;
    engine::ImGuiUi ui_;
    Inspector inspector_{ui_.fonts()};
    Notice notice_;
    std::unique_ptr<WindowFrame> frame_;
    engine::OpenAlAudio audio_;
    AdCards adCards_;
    ShareNotice shareNotice_;
    engine::SdlUrlOpener urlOpener_;
    // A person at the window: the addresses the game opens open (a script's only are recorded).
    bool opensUrls_;
    engine::Engine* engine_ = nullptr;
    bool uiDrawn_ = false;
    std::chrono::steady_clock::time_point lastFrame_;
    // How long the last swap waited for the display: not work, so the automatic scale leaves it out.
    float swapWait_ = 0;
    float scale_ = 1;         // the 3D scale of this frame (a capture between frames redraws at it)
    bool scriptF10_ = false;  // a script's F10 is waiting for the next frame
};

}  // namespace app
