/*
 * Carries one recording across the runs of a session. A non-null script_ is what marks a recording
 * as going, and the forwarding calls do nothing without it. start() needs an attached run, but the
 * recording outlives that run: detach() and attach() only change the engine under the same
 * ScriptRecorder and stream. stop() works with or without a run and leaves the stream ready for
 * another start().
 */
#include "app/RunRecorder.h"

#include <ctime>
#include <stdexcept>

#include "app/script/ScriptLine.h"
#include "app/script/ScriptObjects.h"
#include "engine/runtime/Engine.h"

namespace app {

void RunRecorder::start(const std::filesystem::path& file, const std::string& origin) {
    if (script_) throw std::runtime_error("a recording is going already (" + file_.string() + ")");
    if (!engine_) throw std::runtime_error("no run is going");
    // An existing file of this name is emptied, which is why toggle() asks freshFile() for a name
    // that is not taken.
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        out_.clear();
        throw std::runtime_error("cannot write '" + file.string() + "'");
    }
    // Set only once the file is open, so a failed start() keeps the name of the recording before
    // it.
    file_ = file;
    ScriptRecorder::Settings settings;
    settings.dt = options_.dt;
    settings.seed = options_.seed;
    // The screen the run has now: a window may have been made larger since it opened.
    settings.width = engine_->render().screenWidth();
    settings.height = engine_->render().screenHeight();
    settings.origin = origin;
    script_ = std::make_unique<ScriptRecorder>(out_, *engine_, settings);
    engine_->log().info("recording: the run goes into " + file_.string());
}

std::optional<std::filesystem::path> RunRecorder::stop() {
    if (!script_) return std::nullopt;
    // The order matters: the ScriptRecorder was given out_, so it finishes and goes away before
    // the stream closes.
    script_->finish();
    script_.reset();
    out_.close();
    // Read after close(), whose last flush can fail too; an earlier write error still shows here,
    // as the flags stay set until clear().
    const bool written = !out_.fail();
    out_.clear();
    // Between runs there is no engine to log through, so the outcome goes unlogged.
    if (engine_) {
        if (written)
            engine_->log().info("recording: saved " + file_.string());
        else
            engine_->log().error("recording: " + file_.string() + " could not be written in full");
    }
    return file_;
}

void RunRecorder::attach(engine::Engine& engine) {
    engine_ = &engine;
    if (script_) script_->attach(engine);
}

void RunRecorder::detach() {
    engine_ = nullptr;
    if (script_) script_->detach();
}

void RunRecorder::line(const ScriptLine& line) {
    // options_ is a reference, so this is the frame length in force as the line is about to run.
    if (script_) script_->line(line, options_.dt);
}

void RunRecorder::lineDone() {
    if (script_) script_->lineDone();
}

void RunRecorder::beforeFrame(float frameTime) {
    if (script_) script_->beforeFrame(frameTime);
}

void RunRecorder::afterFrame() {
    if (script_) script_->afterFrame();
}

std::optional<std::string> RunRecorder::nameOf(const engine::SceneObject& object) const {
    if (!engine_) return std::nullopt;
    return ScriptObjects::nameOf(engine_->world(), object);
}

void RunRecorder::note(const std::vector<std::string>& words, const std::string& rest) {
    if (script_) script_->note(words, rest);
}

void RunRecorder::remark(const std::string& text) {
    if (script_) script_->remark(text);
}

std::filesystem::path RunRecorder::freshFile() const {
    const std::filesystem::path folder = options_.dataDir / kFolder;
    std::filesystem::create_directories(folder);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path file = folder / (std::string("recording-") + stamp + ".play");
    // A second recording within the same second gets the ending "-2", a third "-3".
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / (std::string("recording-") + stamp + "-" + std::to_string(n) + ".play");
    return file;
}

std::string RunRecorder::toggle() {
    if (script_) {
        const auto file = stop();
        return "Recording saved: " + file->string();
    }
    // freshFile() is inside the try as well, since making the folder can throw.
    try {
        start(freshFile(), "Ctrl+F9 in the window");
    } catch (const std::exception& e) {
        return std::string("Cannot record: ") + e.what();
    }
    return "Recording into " + (std::filesystem::path(kFolder) / file_.filename()).string() +
           "; Ctrl+F9 stops it";
}

}  // namespace app
