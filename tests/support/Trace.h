#pragma once
// A run's record of what happened, in order: test components write "label.hook" lines into it.

#include <algorithm>
#include <string>
#include <vector>

namespace tests {

class Trace {
  public:
    void add(std::string line) { lines_.push_back(std::move(line)); }
    const std::vector<std::string>& lines() const { return lines_; }
    // Every line so far, then forgets them: each step of a test reads only what it caused.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(lines_);
        return out;
    }
    long count(const std::string& line) const { return std::count(lines_.begin(), lines_.end(), line); }
    bool has(const std::string& line) const { return count(line) > 0; }
    // Position of the first such line, or -1.
    long indexOf(const std::string& line) const {
        const auto it = std::find(lines_.begin(), lines_.end(), line);
        return it == lines_.end() ? -1 : static_cast<long>(it - lines_.begin());
    }

  private:
    std::vector<std::string> lines_;
};

}  // namespace tests
