#pragma once
// What a share does on the desktop, where there is no Android to pick an app: the shared text goes
// on the window system's clipboard, and a short notice at the bottom of the screen says so. A
// machine without a clipboard gets one log line instead.

#include <chrono>
#include <optional>
#include <string>

namespace engine {
class ImGuiUi;
class Log;
}  // namespace engine
namespace sdk {
class AndroidBridge;
struct IntentRecord;
}  // namespace sdk

namespace app {

class ShareNotice {
  public:
    static constexpr double kShowFor = 2.5;  // seconds on screen

    ShareNotice() = default;
    ~ShareNotice() { detach(); }
    ShareNotice(const ShareNotice&) = delete;
    ShareNotice& operator=(const ShareNotice&) = delete;

    // Takes the shares of this run's bridge (none when the run has no bridge).
    void attach(sdk::AndroidBridge* bridge, engine::Log& log);
    void detach();
    void draw(engine::ImGuiUi& ui);

  private:
    void share(const sdk::IntentRecord& intent);

    sdk::AndroidBridge* bridge_ = nullptr;
    engine::Log* log_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> shownSince_;
};

}  // namespace app
