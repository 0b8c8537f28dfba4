#pragma once
// Draws Dear ImGui's draw lists into a picture in memory, blended as a GPU blends them into a layer
// cleared to transparent black, so that the picture holds colours multiplied by their alpha. The
// window keeps its UI layer this way: a software rasterizer waits for all queued drawing whenever a
// texture it drew into is read, but a texture written from memory costs it nothing to read.

#include "engine/core/PixelRect.h"

struct ImDrawData;

namespace engine {

class Image;

class ImGuiRasterizer {
  public:
    using Rect = PixelRect;

    // Clears `area` of `target` to transparent black and draws into it what of `data` falls there.
    // The only texture is the current ImGui context's font atlas; commands with another are skipped.
    static void draw(const ImDrawData& data, Rect area, Image& target);
};

}  // namespace engine
