#pragma once
// The recording of a session (--record FILE, or Ctrl+F9 in the window): while one is going, every
// frame of every run of the session, and the script's lines that change the game, are written into
// its file as a playtest script that replays them (see ScriptRecorder). Owned by the GameHost, which
// tells it of each frame and each new run.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Recorder.h"
#include "app/RunOptions.h"
#include "app/script/ScriptRecorder.h"

namespace engine {
class Engine;
}

namespace app {

struct ScriptLine;

class RunRecorder : public Recorder {
  public:
    // The folder of the data folder that Ctrl+F9 records into.
    static constexpr const char* kFolder = "recordings";

    // `options` are the session's (their frame length may change as a script runs) and must
    // outlive this object.
    explicit RunRecorder(const RunOptions& options) : options_(options) {}
    ~RunRecorder() override { stop(); }
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // Starts writing `file` (made anew) from the run as it stands; throws std::runtime_error when the
    // file cannot be written, or a recording is going already.
    void start(const std::filesystem::path& file, const std::string& origin);
    // Ends the recording going, if any, and returns the file it wrote.
    std::optional<std::filesystem::path> stop();

    // The run that frames come from now (a start or restart of the session).
    void attach(engine::Engine& engine);
    // The run ended (quit, or a restart's first half).
    void detach();

    // From the script runner: a line about to run, and done.
    void line(const ScriptLine& line);
    void lineDone();
    // From the host: around each frame of `frameTime` seconds.
    void beforeFrame(float frameTime);
    void afterFrame();

    bool recording() const override { return script_ != nullptr; }
    std::string toggle() override;
    std::optional<std::string> nameOf(const engine::SceneObject& object) const override;
    void note(const std::vector<std::string>& words, const std::string& rest) override;
    void remark(const std::string& text) override;

  private:
    // A file name in recordings/ that is not taken: the date and time, and a count when needed.
    std::filesystem::path freshFile() const;

    const RunOptions& options_;
    engine::Engine* engine_ = nullptr;
    std::filesystem::path file_;
    std::ofstream out_;
    std::unique_ptr<ScriptRecorder> script_;
};

}  // namespace app
