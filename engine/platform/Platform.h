#pragma once
// What the game asks of the operating system: device memory, the editor flag, opening addresses,
// quitting. The headless run records what was asked so scripts can read it back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Platform {
  public:
    // System memory in MB, from the operating system unless overridden.
    int systemMemoryMB() const;
    void overrideMemoryMB(std::optional<int> mb) { memoryOverride_ = mb; }

    bool isEditor() const { return editor_; }
    void setEditor(bool editor) { editor_ = editor; }

    // Opens an address in the system's browser; headless runs only record it.
    void openUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return opened_; }
    void setOpensForReal(bool real) { opensForReal_ = real; }

    // The user's locale's digit group separator ("," where the locale has none), read once.
    const std::string& groupSeparator() const;

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

  private:
    std::optional<int> memoryOverride_;
    bool editor_ = false;
    bool opensForReal_ = false;
    bool quitRequested_ = false;
    std::vector<std::string> opened_;
    mutable std::optional<std::string> groupSeparator_;
};

}  // namespace engine
