#pragma once
// How one run of the game is set up: where its assets and data live, the first scene, the clock,
// and whether it plays in a window.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/render/RenderSettings.h"

namespace app {

struct RunOptions {
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
    std::string firstScene = "ToMenu";
    float dt = 1.0f / 60.0f;
    std::uint32_t seed = 1;
    bool headless = true;
    bool echoLog = true;
    // Driven by a script: the ad networks have only what its `ads` rules give them.
    bool scripted = true;
    // The screen: the window's first size, and the size of headless captures.
    int width = 1280;
    int height = 720;
    // Swaps wait for the display (off for frame-rate measurements).
    bool vsync = true;
    // Draws through an OpenGL ES 3.0 context (--gles); KESTRUNE2_GLES=1 in the environment asks the
    // window for the same.
    bool gles = false;
    // What draws the window's frames (--renderer).
    engine::WindowRenderer renderer = engine::WindowRenderer::Auto;
    // Where --record writes the run as a playtest script (none when empty).
    std::filesystem::path recordFile;
    // How the window draws at the start (3D scale, automatic scale, shadows).
    engine::RenderSettings render;
};

}  // namespace app
