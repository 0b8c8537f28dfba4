#pragma once
// What the game asks of the operating system: device memory, the editor flag, opening addresses,
// quitting. The headless run records what was asked so scripts can read it back.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

class Platform {
  public:
    // Hands an address to the operating system; the window's is SDL's opener.
    using UrlOpener = std::function<void(const std::string& url)>;

    Platform() = default;
    explicit Platform(Log& log) : log_(&log) {}

    // System memory in MB, from the operating system unless overridden.
    int systemMemoryMB() const;
    void overrideMemoryMB(std::optional<int> mb) { memoryOverride_ = mb; }

    bool isEditor() const { return editor_; }
    void setEditor(bool editor) { editor_ = editor; }

    // Opens an address in the system's browser or store app and returns at once. Every address is
    // recorded and handed to the opener exactly as given; an empty or malformed one only gets a
    // line in the log. Without an opener (headless, scripts) nothing opens.
    void openUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return opened_; }
    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

    // An absolute address: a scheme (a letter, then letters, digits, '+', '-' or '.') and ':',
    // then something, with no blanks or control characters.
    static bool wellFormedUrl(std::string_view url);

    // The user's locale's digit group separator ("," where the locale has none), read once.
    const std::string& groupSeparator() const;

    // Asks the application to end; the host's loop ends the run as a closed window does.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

  private:
    Log* log_ = nullptr;
    std::optional<int> memoryOverride_;
    bool editor_ = false;
    bool quitRequested_ = false;
    std::vector<std::string> opened_;
    UrlOpener opener_;
    mutable std::optional<std::string> groupSeparator_;
};

}  // namespace engine
