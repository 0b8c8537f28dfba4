#pragma once
// Writes a run of the game as a playtest script that replays it. Before each frame it takes what
// the frame will read (keys that go down, axis values, finger reports, button presses waiting) and
// the frame's length, and writes them as `key`, `axis`, `touch`, `click` and `dt` lines; frames in
// which nothing changes become one `frames N`. Lines of a script that change the game (and its
// prints and checks) are carried over where they ran, and so are the changes a tool makes by hand.
//
// The start writes a header comment with the settings the run had, then what lines can make of
// the state the run starts from: the integer preferences in the store, a fresh start at the scene,
// and, for a recording begun in the middle of a run, the player's place and heading.

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

struct ScriptLine;

class ScriptRecorder {
  public:
    // What the run was started with, for the header.
    struct Settings {
        float dt = 1.0f / 60.0f;
        std::uint32_t seed = 1;
        int width = 1280;
        int height = 720;
        // How the recording came about, for the header ("--record", "Ctrl+F9 in the window").
        std::string origin;
    };

    // Writes the header and the start of `engine`'s run (see above) to `out`, which must outlive
    // this object.
    ScriptRecorder(std::ostream& out, engine::Engine& engine, const Settings& settings);

    // A new run of the session (after a restart): its input starts afresh.
    void attach(engine::Engine& engine);
    // The run ended; nothing is taken from it until the next attach().
    void detach() { engine_ = nullptr; }

    // A line of the script is about to run; lineDone() once it has. The frames a `scene` line runs
    // are its own: the replay's `scene` line runs them again.
    void line(const ScriptLine& line, float frameTime);
    void lineDone() { inLine_ = false; }
    // A change made by hand (an edit in a tool) as script words, and raw text after them (a value
    // as `set` takes it); or, where no line makes it, a comment that says what it was.
    void note(const std::vector<std::string>& words, const std::string& rest = {});
    void remark(const std::string& text);

    // Around each frame of `frameTime` seconds.
    void beforeFrame(float frameTime);
    void afterFrame();

    // Writes what is still held (the last frames) and an end comment.
    void finish();

    // A word as a script reads it back: in double quotes when it is empty or holds a blank, a quote,
    // a backslash or a `#`.
    static std::string word(std::string_view text);

  private:
    void writeStart(const Settings& settings);
    // Takes what the next frame will read that was not taken yet in this gap between frames.
    void takeInput();
    void setFrameTime(float frameTime);
    void writePending();
    void endGap();

    std::ostream& out_;
    engine::Engine* engine_;
    std::vector<std::string> pending_;                // lines before the next frame
    long long frames_ = 0;                            // frames since the last lines written
    std::optional<float> frameTime_;                  // as the last `dt` line set it
    int width_ = 0, height_ = 0;                      // the screen, as the header or a remark last named it
    std::map<std::string, float, std::less<>> axes_;  // as the last `axis` lines set them
    // What of the next frame's input has been taken in this gap.
    std::set<std::string, std::less<>> keysTaken_;
    std::size_t reportsTaken_ = 0;
    std::size_t clicksTaken_ = 0;
    bool inLine_ = false;
    bool finished_ = false;
};

}  // namespace app
