#pragma once
// What the game asks of the page around it (app/web/page/page.js): keeping the data folder in the
// browser's storage, downloads, sharing, whether the device has touch, and the end of a run. Only
// the web build has it.

#include <filesystem>
#include <string>

namespace app {

class BrowserPage {
  public:
    // After each frame: the page stores what changed in the data folder since the last frame (the
    // preference store's flush, a save) in the browser's persistent storage.
    static void frameEnded();
    // Hands `file` (a screenshot) to the browser as a download.
    static void download(const std::filesystem::path& file);
    // Shares `text` through the browser's share sheet; false when there is none and the text went
    // to the clipboard instead.
    static bool share(const std::string& text);
    // The device has a touch screen (its main pointer is a finger).
    static bool hasTouch();
    // The game's main ended with `code`: the page stores the data folder, then says how it ended.
    static void finished(int code);
};

}  // namespace app
