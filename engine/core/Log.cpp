/*
 * Appends, copies and searches the lines under one mutex, so readers get copies that later writes
 * cannot change.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
    if (echo_) {
        std::fprintf(stderr, "log: %.*s\n", static_cast<int>(text.size()), text.data());
    }
}

std::vector<LogLine> Log::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

// The cursor is an index, so it survives reallocation: with 3 lines taken and 2 written since, it
// returns those 2. Nothing is removed from the log.
std::vector<LogLine> Log::takeNew() {
    std::lock_guard lock(mutex_);
    std::vector<LogLine> fresh(lines_.begin() + static_cast<std::ptrdiff_t>(cursor_), lines_.end());
    cursor_ = lines_.size();
    return fresh;
}

bool Log::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
