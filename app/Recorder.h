#pragma once
// What the window's tools reach of the session's recording (a service of every run): Ctrl+F9 starts
// and stops one, and what a tool changes by hand goes into the one going as the lines that replay it.

#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace app {

class Recorder {
  public:
    virtual ~Recorder() = default;

    virtual bool recording() const = 0;
    // Starts a recording into the data folder's recordings/, or ends the one going; returns the short
    // notice that says which, and where (or why it could not).
    virtual std::string toggle() = 0;
    // The name by which a line of the recording finds `object` (none when an earlier object of the
    // same names hides it).
    virtual std::optional<std::string> nameOf(const engine::SceneObject& object) const = 0;
    // A change made by hand, as script words and raw text after them (a value as `set` takes it).
    virtual void note(const std::vector<std::string>& words, const std::string& rest) = 0;
    // A change that no line makes, as a comment that says what it was.
    virtual void remark(const std::string& text) = 0;
};

}  // namespace app
