/*
 * Carries out a parsed playtest script against a GameHost, one line after another. run() hands
 * each line to execute(), which picks a member function by the line's first word and tells the
 * recorder before and after the call. A command throws ScriptError for a line it cannot carry out,
 * which ends the script with status 2, while a failed expect is only counted and gives 1 at the
 * end. Frames pass through step(), which scene, frames and run use; commands such as key, touch
 * and click leave input for the frames that follow. A quit seen in step() shuts the host down, and
 * then only restart is accepted.
 */
#include "app/script/ScriptRunner.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <unordered_map>

#include "app/script/AdsRule.h"
#include "app/script/FieldAccess.h"
#include "app/script/ScriptError.h"
#include "app/script/ScriptObjects.h"
#include "app/script/ScriptParser.h"
#include "app/script/ValueMatch.h"
#include "engine/core/Euler.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/ValueText.h"
#include "engine/core/WorldResolver.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/io/IoError.h"
#include "engine/ui/Button.h"
#include "sdk/ads/AdsPlatform.h"

namespace app {

using engine::ValueText;

ScriptRunner::ScriptRunner(GameHost& host, std::ostream& out, std::ostream& err)
    : host_(host), printer_(host), out_(out), err_(err) {}

// Parses the whole text before the first line runs, so a script that does not parse leaves the
// game untouched.
int ScriptRunner::runText(const std::string& text, const std::string& name) {
    std::vector<ScriptLine> lines;
    try {
        lines = ScriptParser::parse(text);
    } catch (const ScriptError& e) {
        err_ << name << ": " << e.what() << "\n";
        return 2;
    }
    return run(lines, name);
}

// Stops at the first ScriptError; other exceptions pass to the caller. The name is kept because
// expect() labels its own messages with it.
int ScriptRunner::run(const std::vector<ScriptLine>& lines, const std::string& name) {
    name_ = name;
    for (const ScriptLine& line : lines) {
        try {
            execute(line);
        } catch (const ScriptError& e) {
            // Flushed first, so that what the script has printed comes out ahead of the error when
            // both streams go to the same place.
            out_.flush();
            err_ << name << ":" << line.number << ": " << e.what() << "\n";
            return 2;
        }
    }
    return failures_ ? 1 : 0;
}

void ScriptRunner::execute(const ScriptLine& line) {
    // Built once, at the first line run. The keys are views of string literals, so they stay
    // valid.
    static const std::unordered_map<std::string_view, Command> kCommands = {
        {"scene", &ScriptRunner::scene},     {"frames", &ScriptRunner::frames},
        {"run", &ScriptRunner::runFor},      {"key", &ScriptRunner::key},
        {"axis", &ScriptRunner::axis},       {"place", &ScriptRunner::place},
        {"turn", &ScriptRunner::turn},       {"call", &ScriptRunner::call},
        {"set", &ScriptRunner::set},         {"restart", &ScriptRunner::restart},
        {"editor", &ScriptRunner::editor},   {"memory", &ScriptRunner::memory},
        {"print", &ScriptRunner::printLine}, {"expect", &ScriptRunner::expect},
        {"click", &ScriptRunner::click},     {"ads", &ScriptRunner::ads},
        {"pref", &ScriptRunner::pref},       {"screenshot", &ScriptRunner::screenshot},
        {"touch", &ScriptRunner::touch},     {"dt", &ScriptRunner::frameTime},
    };
    const std::string& cmd = line.words[0].text;
    const auto found = kCommands.find(cmd);
    if (found == kCommands.end()) throw ScriptError("unknown command '" + cmd + "'");
    // Commands reach for the engine without asking whether it runs, so this check has to come
    // before the call. A misspelt word is reported as unknown even after a quit.
    if (!host_.running() && cmd != "restart") {
        throw ScriptError("the game quit at line " + std::to_string(quitLine_) +
                          "; only `restart` can follow");
    }
    // Set before the command runs, since step() copies it into quitLine_ if the game quits during
    // this line.
    currentLine_ = line.number;
    // A recording takes the line where it runs (and what it did, as the frames show it).
    host_.recorder().line(line);
    (this->*found->second)(line);
    host_.recorder().lineDone();
}

// ---- helpers ----

const std::string& ScriptRunner::word(const ScriptLine& line, std::size_t index, const char* what) const {
    // Index 0 is the command itself, so arguments start at 1. The returned reference points into
    // the line and lasts as long as it does.
    if (index >= line.words.size()) throw ScriptError(std::string("missing ") + what);
    return line.words[index].text;
}

// The count includes the command word: `axis NAME VALUE` needs 3. Words beyond the count are not
// refused here.
void ScriptRunner::needWords(const ScriptLine& line, std::size_t count, const char* usage) const {
    if (line.words.size() < count) throw ScriptError(std::string("missing argument; usage: ") + usage);
}

engine::SceneObject& ScriptRunner::object(const std::string& name) const {
    // Looked up in the current world for every line, so no reference is kept across a scene change
    // or restart.
    return ScriptObjects::object(host_.engine().world(), name);
}

engine::Component& ScriptRunner::component(engine::SceneObject& o, const std::string& type) const {
    return ScriptObjects::component(o, type);
}

// The quit request is read after the frame, so the frame that makes it still runs to its end.
// After false the run is over, and the caller must return without using the engine.
bool ScriptRunner::step() {
    host_.frame();
    if (!host_.engine().platform().quitRequested()) return true;
    quitLine_ = currentLine_;
    host_.shutdown();
    return false;
}

void ScriptRunner::runFrames(long long count) {
    for (long long i = 0; i < count; ++i) {
        if (!step()) return;
    }
}

// ---- commands ----

void ScriptRunner::scene(const ScriptLine& line) {
    engine::Engine& eng = host_.engine();
    const std::string& name = word(line, 1, "scene name");
    if (!eng.scenes().inBuild(name)) {
        eng.scenes().load(name);  // logs that the name is not in the build
        throw ScriptError("scene '" + name + "' is not in the build");
    }
    eng.scenes().load(name);
    // The load takes effect in the next frame, whose start hooks run before anything else.
    for (int i = 0; i < 10; ++i) {
        // A quit while loading is not an error of this line; execute() refuses the next one unless
        // it is a restart.
        if (!step()) return;
        // The name alone is not enough: when the active scene is loaded again, it matches from the
        // start.
        if (eng.scenes().activeSceneName() == name && !eng.scenes().busy()) return;
    }
    throw ScriptError("scene '" + name + "' did not load (see the log)");
}

void ScriptRunner::frames(const ScriptLine& line) {
    const auto n = ValueText::parseInteger(word(line, 1, "frame count"));
    // Zero is allowed and runs no frame.
    if (!n || *n < 0) throw ScriptError("frames needs a non-negative whole number");
    runFrames(*n);
}

// Turns seconds into whole frames, rounding up so that at least the time asked for passes, give or
// take float error. The 1e-6 taken off first keeps that error from adding a frame: 0.3 s at 0.1 s
// a frame divides to about 3.00000007 as floats, which would round up to 4 but gives 3. For 0
// seconds the result is 0 frames.
void ScriptRunner::runFor(const ScriptLine& line) {
    const std::string& text = word(line, 1, "seconds");
    const auto s = ValueText::parseFloat(text);
    if (!s || !std::isfinite(*s) || *s < 0)
        throw ScriptError("run needs a finite, non-negative number of seconds");
    const float dt = host_.options().dt;
    if (dt <= 0) throw ScriptError("run cannot pass time while frames last 0 seconds (see the `dt` line)");
    // Checked as a double: a count past what a long long holds cannot be cast to one.
    const double count = std::ceil(double(*s) / double(dt) - 1e-6);
    if (count > double(kMostFrames)) {
        throw ScriptError("run " + text + " is " + ValueText::ofDouble(count) +
                          " frames at this frame length; at most " + std::to_string(kMostFrames) +
                          " can run");
    }
    runFrames(static_cast<long long>(count));
}

// NaN needs the isfinite test, as it would pass both range comparisons.
void ScriptRunner::frameTime(const ScriptLine& line) {
    const auto s = ValueText::parseFloat(word(line, 1, "seconds"));
    // No time passes in a frame of 0 (a window held upright records such frames).
    if (!s || !std::isfinite(*s) || *s < 0 || *s > kLongestFrame)
        throw ScriptError("dt needs a frame length in seconds, from 0 to " +
                          ValueText::ofFloat(kLongestFrame));
    host_.setFrameTime(*s);
}

void ScriptRunner::key(const ScriptLine& line) {
    const std::string& name = word(line, 1, "key name");
    // Checked here so that a misspelt key stops the script instead of passing as a press that does
    // nothing.
    if (!engine::KeyNames::known(name)) {
        throw ScriptError("no key is named '" + name +
                          "' (key names: escape, f9, space, e, left shift, ...)");
    }
    // As the keyboard does, a key puts the controls back from touch to keyboard and mouse.
    host_.engine().input().noteDevice(engine::InputDevice::KeyboardMouse);
    host_.engine().input().pressKey(name);
}

void ScriptRunner::axis(const ScriptLine& line) {
    needWords(line, 3, "axis NAME VALUE");
    const auto v = ValueText::parseFloat(line.words[2].text);
    if (!v) throw ScriptError("axis value '" + line.words[2].text + "' is not a number");
    host_.engine().input().setAxis(line.words[1].text, *v);
}

void ScriptRunner::place(const ScriptLine& line) {
    needWords(line, 3, "place OBJECT X Y Z | place OBJECT @TARGET");
    engine::SceneObject& o = object(line.words[1].text);
    const std::string& at = line.words[2].text;
    // The target form is taken only with exactly three words; `place A @B` copies B's position
    // once and does not follow it. With more words the line is read as coordinates, and `@B` fails
    // as a number.
    if (!at.empty() && at[0] == '@' && line.words.size() == 3) {
        o.transform().setPosition(object(at.substr(1)).transform().position());
        return;
    }
    needWords(line, 5, "place OBJECT X Y Z");
    glm::vec3 p;
    // All three numbers are read before the object moves, so a bad Z leaves it where it was.
    for (int i = 0; i < 3; ++i) {
        const auto v = ValueText::parseFloat(line.words[2 + i].text);
        if (!v || !std::isfinite(*v))
            throw ScriptError("'" + line.words[2 + i].text + "' is not a finite number");
        p[i] = *v;
    }
    o.transform().setPosition(p);
}

void ScriptRunner::turn(const ScriptLine& line) {
    needWords(line, 3, "turn OBJECT YAW");
    engine::SceneObject& o = object(line.words[1].text);
    const auto yaw = ValueText::parseFloat(line.words[2].text);
    if (!yaw || !std::isfinite(*yaw))
        throw ScriptError("'" + line.words[2].text + "' is not a finite number");
    // Replaces the whole rotation instead of adding to it: turning to 90 twice leaves 90, and any
    // pitch or roll goes to 0.
    o.transform().setRotation(engine::Euler::toQuat({0, *yaw, 0}));
}

void ScriptRunner::call(const ScriptLine& line) {
    needWords(line, 4, "call OBJECT COMPONENT METHOD [ARG]");
    const std::string& type = line.words[2].text;
    engine::Component& c = component(object(line.words[1].text), type);
    const std::string& method = line.words[3].text;
    // A component without type information is reported like one that lacks the method.
    const engine::MethodInfo* m = c.type() ? c.type()->method(method) : nullptr;
    if (!m) throw ScriptError("component " + type + " has no method '" + method + "'");
    const bool hasArg = line.words.size() > 4;
    // An argument must be given exactly when the method takes one, so neither a missing nor a
    // surplus argument is dropped in silence.
    if (m->takesString != hasArg) {
        throw ScriptError(type + "." + method +
                          (m->takesString ? " takes one string argument" : " takes no argument"));
    }
    try {
        engine::TypeRegistry::call(c, method, hasArg ? &line.words[4].text : nullptr);
    } catch (const std::exception& e) {
        // A failing method is the game's fault, not the script's: logged, and the script goes on.
        host_.engine().log().error(type + "." + method + " failed: " + e.what());
    }
}

void ScriptRunner::set(const ScriptLine& line) {
    needWords(line, 5, "set OBJECT COMPONENT FIELD VALUE");
    const std::string& type = line.words[2].text;
    const FieldAccess field(component(object(line.words[1].text), type), type, line.words[3].text);
    // Word 3 is the field name, so the value is all the text after it; a value of several words,
    // such as a vector, goes in whole.
    field.write(line.restAfter(3), engine::WorldResolver(host_.engine().world()));
}

void ScriptRunner::restart(const ScriptLine& line) {
    const std::string scene = line.words.size() > 1 ? line.words[1].text : std::string();
    if (!host_.restart(scene)) throw ScriptError("restart: the scene could not be loaded (see the log)");
}

void ScriptRunner::editor(const ScriptLine& line) {
    const std::string& v = word(line, 1, "on or off");
    // Both words are tested, since the comparison below would take a typo for off.
    if (v != "on" && v != "off") throw ScriptError("editor takes on or off");
    host_.engine().platform().setEditor(v == "on");
}

void ScriptRunner::memory(const ScriptLine& line) {
    const auto mb = ValueText::parseInteger(word(line, 1, "size in MB"));
    // The upper bound also keeps the cast to int below from overflowing.
    if (!mb || *mb < 0 || *mb > 1'000'000'000) throw ScriptError("memory needs a size in MB");
    host_.engine().platform().overrideMemoryMB(static_cast<int>(*mb));
}

void ScriptRunner::printLine(const ScriptLine& line) {
    needWords(line, 2, "print WHAT");
    // Word 0 is the command, and the end index is exclusive, as in expect().
    for (const std::string& l : printer_.print(line, 1, line.words.size())) out_ << l << "\n";
    out_.flush();
}

// Splits the line at the first unquoted `=`, prints what stands before it as `print` would, and
// compares the first printed line with the text after it. A mismatch does not throw, so later
// lines still run and one run can report several failures.
void ScriptRunner::expect(const ScriptLine& line) {
    std::size_t eq = 0;
    for (std::size_t i = 1; i < line.words.size(); ++i) {
        if (line.words[i].text == "=" && !line.words[i].quoted) {
            eq = i;
            break;
        }
    }
    // Covers both a line without `=` (eq stays 0) and one with nothing before it (eq is 1).
    if (eq < 2) throw ScriptError("expect needs: expect WHAT = VALUE");
    const std::string expected = line.restAfter(eq);
    const std::vector<std::string> printed = printer_.print(line, 1, eq);
    const std::string first = printed.empty() ? std::string() : printed.front();
    const auto at = first.find(" = ");
    // Only the part after the first " = " is the value: "score = 5" is cut at 5 and gives "5".
    // Without that separator the whole line is compared.
    const std::string actual = at == std::string::npos ? first : first.substr(at + 3);
    if (!ValueMatch::matches(expected, actual)) {
        ++failures_;
        out_.flush();
        err_ << name_ << ":" << line.number << ": expect failed: " << first.substr(0, at) << ": expected "
             << expected << ", got " << actual << "\n";
    }
}

void ScriptRunner::click(const ScriptLine& line) {
    engine::SceneObject& o = object(word(line, 1, "button object"));
    auto* button = o.getComponent<engine::Button>();
    if (!button) throw ScriptError("object '" + o.name() + "' has no button");
    if (!button->pressable())
        throw ScriptError("button '" + o.name() + "' is not active and cannot be pressed");
    // The press is queued, not carried out here, so a script has to let a frame pass before it
    // checks the effect.
    host_.engine().ui().queueClick(*button);
}

void ScriptRunner::touch(const ScriptLine& line) {
    needWords(line, 5, "touch down|move|up ID X Y");
    const std::string& phase = line.words[1].text;
    // With the three phases settled here, the last branch below can only mean up.
    if (phase != "down" && phase != "move" && phase != "up")
        throw ScriptError("touch takes down, move or up, not '" + phase + "'");
    const auto id = ValueText::parseInteger(line.words[2].text);
    if (!id || *id < 0 || *id > INT32_MAX) throw ScriptError("a finger ID is a whole number from 0");
    const auto x = ValueText::parseFloat(line.words[3].text);
    const auto y = ValueText::parseFloat(line.words[4].text);
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y))
        throw ScriptError("touch needs a screen position X Y in pixels");
    engine::Input& in = host_.engine().input();
    const glm::vec2 at{*x, *y};
    if (phase == "down")
        in.pointerDown(*id, at);
    else if (phase == "move")
        in.pointerMove(*id, at);
    else
        in.pointerUp(*id, at);
}

void ScriptRunner::ads(const ScriptLine& line) {
    std::vector<std::string> words;
    for (std::size_t i = 1; i < line.words.size(); ++i) words.push_back(line.words[i].text);
    // The rule is parsed in full before it is applied to the ad platform's controls.
    AdsRule::parse(words).apply(host_.engine().services().get<sdk::AdsPlatform>().control());
}

void ScriptRunner::pref(const ScriptLine& line) {
    needWords(line, 3, "pref KEY VALUE");
    const auto value = ValueText::parseInteger(line.words[2].text);
    // Checked before the cast, which would otherwise turn 2147483648 into -2147483648.
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        throw ScriptError("pref needs a 32-bit integer value");
    engine::Engine& eng = host_.engine();
    eng.prefs().setInt(line.words[1].text, static_cast<std::int32_t>(*value));
    eng.prefs().flush();
}

void ScriptRunner::screenshot(const ScriptLine& line) {
    const std::string& file = word(line, 1, "file name");
    try {
        host_.engine().render().captureNow(file);
    } catch (const engine::IoError& e) {
        // Rethrown as a ScriptError because run() catches nothing else; this way the failure gets
        // its line number and status 2.
        throw ScriptError(std::string("screenshot: ") + e.what());
    }
}

}  // namespace app
