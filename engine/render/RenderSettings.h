#pragma once
// How the window draws: the 3D resolution scale, the shadows and the screen mode. The render
// service holds them; the settings panel changes them and the window's backend reads them each frame.

namespace engine {

enum class ShadowMode { Off, Blob, Map };

// What draws the window's frames: OpenGL, or the CPU (the game's own rasterizer, shown through the
// window system's plain pixel surface). Auto takes the CPU where OpenGL is itself a software
// rasterizer, which is slower at the game's scenes than the game's own.
enum class WindowRenderer { Auto, OpenGl, Cpu };

struct RenderSettings {
    // Fraction of the window's pixels the 3D scene is drawn at (0.25 to 1); UI is always full size.
    float resolutionScale = 1.0f;
    // Lowers and raises the scale by itself to hold the frame rate.
    bool autoResolution = false;
    // Map asks for a shadow map; until the renderers have one it draws blob shadows as Blob does.
    ShadowMode shadows = ShadowMode::Blob;
    bool fullscreen = false;
};

}  // namespace engine
