#pragma once
// The engine log: keeps every line for tests and `print log`, and echoes it to stderr as "log: LINE".

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    // Safe from any thread; lines keep the order in which they were written.
    void write(LogLevel level, std::string_view text);

    // Every line so far.
    std::vector<LogLine> lines() const;
    // The lines written since the previous call (the `print log` cursor).
    std::vector<LogLine> takeNew();
    bool contains(std::string_view text) const;

    void setEcho(bool echo) { echo_ = echo; }

  private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    std::size_t cursor_ = 0;
    bool echo_ = true;
};

}  // namespace engine
