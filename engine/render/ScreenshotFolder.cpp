/*
 * Resolves screenshot names against one folder and passes captures on to the render service's
 * queue.
 */
#include "engine/render/ScreenshotFolder.h"

#include <system_error>

#include "engine/io/IoError.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ScreenshotFolder::ScreenshotFolder(const std::filesystem::path& dataDir) : folder_(dataDir / kFolderName) {}

std::filesystem::path ScreenshotFolder::resolve(const std::filesystem::path& name) const {
    return folder_ / name;  // an absolute name replaces the folder
}

bool ScreenshotFolder::exists(const std::filesystem::path& name) const {
    std::error_code ec;
    return std::filesystem::exists(resolve(name), ec);
}

std::filesystem::path ScreenshotFolder::capture(const std::filesystem::path& name,
                                                RenderSystem& render) const {
    const std::filesystem::path file = resolve(name);
    std::error_code ec;
    // A folder that already exists is not an error. Making it comes before queueing, so the caller
    // gets the exception; the write itself happens later in present(), which only logs its
    // failures.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) throw IoError("cannot make the folder '" + file.parent_path().string() + "': " + ec.message());
    render.capture(file);
    return file;
}

}  // namespace engine
