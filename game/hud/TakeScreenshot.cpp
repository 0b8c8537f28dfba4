/*
 * On F9, finds a file name that the screenshots folder does not hold yet and captures the screen
 * under it.
 */
#include "game/hud/TakeScreenshot.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/IoError.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenshotFolder.h"
#include "engine/runtime/EngineConfig.h"

namespace game {

void TakeScreenshot::update() {
    if (!service<engine::Input>().getKeyDown("f9")) return;
    const engine::ScreenshotFolder folder(service<engine::EngineConfig>().dataDir);
    std::string name;
    // The count is kept between presses, so each search goes on from the last number. With
    // screenshot1.png and screenshot2.png present, the first press writes screenshot3.png.
    do {
        ++screenshotCount;
        name = "screenshot" + std::to_string(screenshotCount) + ".png";
    } while (folder.exists(name));
    try {
        folder.capture(name, service<engine::RenderSystem>());
    } catch (const engine::IoError& e) {
        // The game goes on without the picture.
        service<engine::Log>().error(std::string("screenshot: ") + e.what());
    }
}

}  // namespace game
