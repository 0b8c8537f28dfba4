/*
 * Passes the game's requests on to the page's Module.kestrune object through small JavaScript
 * functions.
 */
#include "app/web/BrowserPage.h"

#include <emscripten.h>

namespace app {

namespace {
// The page's script sets Module.kestrune; a page without it (a bare build) does nothing.
EM_JS(void, pageFrameEnded, (), {
    if (Module.kestrune) Module.kestrune.frameEnded();
});
// The text crosses as a pointer into the program's memory and is decoded during the call, so a
// temporary c_str() is enough.
EM_JS(void, pageDownload, (const char* file), {
    if (Module.kestrune) Module.kestrune.download(UTF8ToString(file));
});
// Without the page's object the answer is 0, which share() returns as false.
EM_JS(int, pageShare, (const char* text),
      { return Module.kestrune ? Module.kestrune.share(UTF8ToString(text)) : 0; });
EM_JS(int, pageHasTouch, (), { return Module.kestrune ? Module.kestrune.hasTouch() : 0; });
EM_JS(void, pageFinished, (int code), {
    if (Module.kestrune) Module.kestrune.finished(code);
});
}  // namespace

void BrowserPage::frameEnded() {
    pageFrameEnded();
}

void BrowserPage::download(const std::filesystem::path& file) {
    pageDownload(file.c_str());
}

bool BrowserPage::share(const std::string& text) {
    return pageShare(text.c_str()) != 0;
}

bool BrowserPage::hasTouch() {
    return pageHasTouch() != 0;
}

void BrowserPage::finished(int code) {
    pageFinished(code);
}

}  // namespace app
