#include "app/script/ScriptRecorder.h"

#include <filesystem>
#include <string_view>
#include <unordered_set>
#include <variant>

#include "app/script/ScriptLine.h"
#include "app/script/ScriptObjects.h"
#include "engine/core/Euler.h"
#include "engine/core/ValueText.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"

namespace app {

using engine::ValueText;

namespace {

// What of a script is carried into the recording as it stands. The rest becomes what it did:
// `frames` and `run` frames, `key`, `axis`, `touch` and `click` the input that the frames read,
// `dt` the frame lengths; a `screenshot` changes nothing in the game.
bool carried(std::string_view command) {
    static const std::unordered_set<std::string_view> kCarried = {
        "scene",  "place",  "turn", "call", "set",   "restart",
        "editor", "memory", "ads",  "pref", "print", "expect",
    };
    return kCarried.count(command) > 0;
}

// The player, whom a recording begun in the middle of a run puts back where they stand.
constexpr const char* kPlayer = "Player";

}  // namespace

ScriptRecorder::ScriptRecorder(std::ostream& out, engine::Engine& engine, const Settings& settings)
    : out_(out), engine_(&engine) {
    writeStart(settings);
}

std::string ScriptRecorder::word(std::string_view text) {
    if (!text.empty() && text.find_first_of(" \t\"\\#") == std::string_view::npos) return std::string(text);
    return ValueText::quoted(text);
}

void ScriptRecorder::writeStart(const Settings& settings) {
    engine::Engine& e = *engine_;
    const std::string scene = e.scenes().activeSceneName();
    const std::string screen = std::to_string(settings.width) + "x" + std::to_string(settings.height);
    const bool midRun = e.frameCount() > 0;
    width_ = settings.width;
    height_ = settings.height;
    out_ << "# A run of Kestrune 2 " << KS_VERSION << " recorded as a playtest script (" << settings.origin
         << "). It replays the run in a fresh data folder:\n"
         << "#   kestrune2 --headless --script FILE --seed " << settings.seed << " --screen " << screen
         << "\n"
         << "# It ran at scene " << scene << " with --dt " << ValueText::ofFloat(settings.dt) << " --seed "
         << settings.seed << " --screen " << screen << ".\n";
    if (midRun) {
        out_ << "# It began in the middle of a run: it starts afresh at the scene, with the preferences\n"
                "# and the player's place as they were; what else the run held before is not in it.\n";
    }
    setFrameTime(settings.dt);
    // The preferences come first, so that the fresh start below reads them as a later run would.
    const std::filesystem::path store = e.config().dataDir / "prefs.sqlite";
    std::error_code ec;
    if (!e.config().dataDir.empty() && std::filesystem::exists(store, ec)) {
        for (const engine::PrefsEntry& entry : e.prefs().entries()) {
            if (const auto* i = std::get_if<std::int32_t>(&entry.value)) {
                pending_.push_back("pref " + word(entry.key) + " " + std::to_string(*i));
            } else {
                pending_.push_back("# the preference " + word(entry.key) + " held the text " +
                                   ValueText::quoted(std::get<std::string>(entry.value)) +
                                   "; no line sets a text");
            }
        }
    }
    pending_.push_back(scene.empty() ? "restart" : "restart " + word(scene));
    if (midRun) {
        if (engine::SceneObject* player = e.world().findObject(kPlayer)) {
            const glm::vec3 p = player->transform().position();
            pending_.push_back(std::string("place ") + kPlayer + " " + ValueText::ofFloat(p.x) + " " +
                               ValueText::ofFloat(p.y) + " " + ValueText::ofFloat(p.z));
            const float yaw = engine::Euler::fromQuat(player->transform().rotation()).y;
            pending_.push_back(std::string("turn ") + kPlayer + " " + ValueText::ofFloat(yaw));
        }
    }
    writePending();
    out_.flush();
}

void ScriptRecorder::attach(engine::Engine& engine) {
    engine_ = &engine;
    // A fresh run holds no axis, as the replay's restart does not either.
    axes_.clear();
    keysTaken_.clear();
    reportsTaken_ = 0;
    clicksTaken_ = 0;
}

void ScriptRecorder::line(const ScriptLine& line, float frameTime) {
    const std::string& command = line.words[0].text;
    if (!carried(command)) return;
    // Input given before the line comes before it, as it did.
    takeInput();
    if (command == "scene") {
        // The frames that the line runs take the script's frame length.
        setFrameTime(frameTime);
        inLine_ = true;
    }
    pending_.push_back(line.text.substr(line.text.find_first_not_of(" \t")));
    while (!pending_.back().empty() && (pending_.back().back() == ' ' || pending_.back().back() == '\t'))
        pending_.back().pop_back();
}

void ScriptRecorder::note(const std::vector<std::string>& words, const std::string& rest) {
    takeInput();
    std::string head;
    for (const std::string& w : words) head += (head.empty() ? "" : " ") + word(w);
    // A value dragged to and fro before the next frame counts as where it ended.
    const bool setting = !words.empty() && (words[0] == "set" || words[0] == "place" || words[0] == "turn");
    if (setting && !pending_.empty() && pending_.back().rfind(head + " ", 0) == 0) pending_.pop_back();
    pending_.push_back(rest.empty() ? head : head + " " + rest);
}

void ScriptRecorder::remark(const std::string& text) {
    takeInput();
    pending_.push_back("# " + text);
}

void ScriptRecorder::setFrameTime(float frameTime) {
    if (frameTime_ && *frameTime_ == frameTime) return;
    frameTime_ = frameTime;
    pending_.push_back("dt " + ValueText::ofFloat(frameTime));
}

void ScriptRecorder::takeInput() {
    if (!engine_) return;
    engine::Input& in = engine_->input();
    std::vector<std::string> keys, fingers, clicks;
    for (const std::string& key : in.queuedKeys()) {
        if (keysTaken_.insert(key).second) keys.push_back("key " + word(key));
    }
    const auto& reports = in.queuedPointerReports();
    for (; reportsTaken_ < reports.size(); ++reportsTaken_) {
        const engine::Input::PointerReport& r = reports[reportsTaken_];
        // The mouse presses widgets (taken below as clicks) and turns the view (the mouse axes).
        if (r.id == engine::Pointer::kMouse) continue;
        using Kind = engine::Input::PointerReport::Kind;
        const char* phase = r.kind == Kind::Down ? "down" : r.kind == Kind::Move ? "move" : "up";
        fingers.push_back(std::string("touch ") + phase + " " + std::to_string(r.id) + " " +
                          ValueText::ofFloat(r.position.x) + " " + ValueText::ofFloat(r.position.y));
    }
    const auto& queued = engine_->ui().queuedClicks();
    for (; clicksTaken_ < queued.size(); ++clicksTaken_) {
        const engine::Button* button = queued[clicksTaken_].get();
        if (!button) continue;
        if (const auto name = ScriptObjects::nameOf(engine_->world(), button->object()))
            clicks.push_back("click " + word(*name));
        else
            clicks.push_back("# a press of the button on '" + button->object().name() +
                             "', which no name finds before another");
    }
    // A key line puts the controls on the keyboard, a finger on touch: the device the frame ends
    // with goes last.
    const bool touchLast = in.lastDevice() == engine::InputDevice::Touch;
    auto& first = touchLast ? keys : fingers;
    auto& second = touchLast ? fingers : keys;
    pending_.insert(pending_.end(), first.begin(), first.end());
    pending_.insert(pending_.end(), second.begin(), second.end());

    // An axis reads as what it is held at plus the motion of the frame: one `axis` line holds it there.
    std::set<std::string, std::less<>> names;
    for (const auto& [name, v] : in.heldAxes()) names.insert(name);
    for (const auto& [name, v] : in.queuedFrameAxes()) names.insert(name);
    for (const auto& [name, v] : axes_) names.insert(name);
    for (const std::string& name : names) {
        float value = 0;
        if (auto it = in.heldAxes().find(name); it != in.heldAxes().end()) value += it->second;
        if (auto it = in.queuedFrameAxes().find(name); it != in.queuedFrameAxes().end()) value += it->second;
        const auto was = axes_.find(name);
        if (was == axes_.end() ? value == 0 : was->second == value) continue;
        axes_[name] = value;
        pending_.push_back("axis " + word(name) + " " + ValueText::ofFloat(value));
    }
    pending_.insert(pending_.end(), clicks.begin(), clicks.end());
}

void ScriptRecorder::beforeFrame(float frameTime) {
    takeInput();
    if (!inLine_) setFrameTime(frameTime);
    if (!engine_) return;
    const engine::RenderSystem& render = engine_->render();
    if (render.screenWidth() != width_ || render.screenHeight() != height_) {
        width_ = render.screenWidth();
        height_ = render.screenHeight();
        // No line sizes the screen: where the window was resized, the replay keeps its size.
        pending_.push_back("# the screen is " + std::to_string(width_) + "x" + std::to_string(height_) +
                           " from here");
    }
}

void ScriptRecorder::afterFrame() {
    if (inLine_) {
        // The line runs this frame again when replayed; what came in meanwhile follows it.
        writePending();
    } else if (!pending_.empty()) {
        writePending();
        frames_ = 1;
    } else {
        ++frames_;
    }
    endGap();
}

void ScriptRecorder::endGap() {
    keysTaken_.clear();
    reportsTaken_ = 0;
    clicksTaken_ = 0;
}

void ScriptRecorder::writePending() {
    if (pending_.empty()) return;
    if (frames_ > 0) out_ << "frames " << frames_ << "\n";
    frames_ = 0;
    for (const std::string& l : pending_) out_ << l << "\n";
    pending_.clear();
    out_.flush();
}

void ScriptRecorder::finish() {
    if (finished_) return;
    finished_ = true;
    writePending();
    if (frames_ > 0) out_ << "frames " << frames_ << "\n";
    frames_ = 0;
    out_ << "# end of the recording\n";
    out_.flush();
}

}  // namespace app
