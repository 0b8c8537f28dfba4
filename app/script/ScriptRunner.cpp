#include "app/script/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

#include "app/script/ScriptError.h"
#include "app/script/ScriptParser.h"
#include "app/script/ValueMatch.h"
#include "engine/core/Euler.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/ValueText.h"
#include "engine/core/WorldResolver.h"
#include "engine/io/IoError.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdsPlatform.h"
#include "sdk/ads/AdsRule.h"

namespace app {

using engine::ValueText;

namespace {

struct FieldPath {
    std::string name;
    std::optional<std::size_t> index;
    std::string indexText;  // as written, for messages
};

// "name[N]" names element N of an array field; anything else is a whole field's name. An index too
// large to count is kept as the largest one, which the range check then refuses.
FieldPath parseFieldPath(const std::string& text) {
    const auto open = text.find('[');
    if (open == std::string::npos || open == 0 || text.size() < open + 3 || text.back() != ']') {
        return {text, {}, {}};
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto isWordChar = [&](char c) {
        return isDigit(c) || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    if (isDigit(text[0]) || !std::all_of(text.begin(), text.begin() + open, isWordChar)) {
        return {text, {}, {}};
    }
    const char* first = text.data() + open + 1;
    const char* last = text.data() + text.size() - 1;
    if (!std::all_of(first, last, isDigit)) return {text, {}, {}};
    std::size_t index = 0;
    if (std::from_chars(first, last, index).ec == std::errc::result_out_of_range) {
        index = std::numeric_limits<std::size_t>::max();
    }
    return {text.substr(0, open), index, std::string(first, last)};
}

}  // namespace

ScriptRunner::ScriptRunner(GameHost& host, std::ostream& out, std::ostream& err) : host_(host), out_(out), err_(err) {}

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

int ScriptRunner::run(const std::vector<ScriptLine>& lines, const std::string& name) {
    name_ = name;
    for (const ScriptLine& line : lines) {
        try {
            execute(line);
        } catch (const ScriptError& e) {
            out_.flush();
            err_ << name << ":" << line.number << ": " << e.what() << "\n";
            return 2;
        }
    }
    return failures_ ? 1 : 0;
}

const std::string& ScriptRunner::word(const ScriptLine& line, std::size_t index, const char* what) const {
    if (index >= line.words.size()) throw ScriptError(std::string("missing ") + what);
    return line.words[index].text;
}

void ScriptRunner::needWords(const ScriptLine& line, std::size_t count, const char* usage) const {
    if (line.words.size() < count) throw ScriptError(std::string("missing argument; usage: ") + usage);
}

void ScriptRunner::notYet(const std::string& command, const char* service) const {
    throw ScriptError("'" + command + "' needs " + service + ", which this build does not have yet");
}

engine::SceneObject& ScriptRunner::object(const std::string& name) const {
    engine::SceneObject* o = host_.engine().world().findObject(name);
    if (!o) throw ScriptError("no object named '" + name + "'");
    return *o;
}

engine::Component& ScriptRunner::component(engine::SceneObject& o, const std::string& type) const {
    engine::Component* c = o.getComponent(type);
    if (!c) throw ScriptError("object '" + o.name() + "' has no component " + type);
    return *c;
}

void ScriptRunner::runFrames(long long count) {
    for (long long i = 0; i < count; ++i) host_.frame();
}

void ScriptRunner::execute(const ScriptLine& line) {
    engine::Engine& eng = host_.engine();
    const std::string& cmd = line.words[0].text;
    const float dt = host_.options().dt;

    if (cmd == "scene") {
        const std::string& name = word(line, 1, "scene name");
        if (!eng.scenes().inBuild(name)) {
            eng.scenes().load(name);  // logs that the name is not in the build
            throw ScriptError("scene '" + name + "' is not in the build");
        }
        eng.scenes().load(name);
        // The load takes effect in the next frame, whose start hooks run before anything else.
        for (int i = 0; i < 10; ++i) {
            host_.frame();
            if (eng.scenes().activeSceneName() == name && !eng.scenes().busy()) return;
        }
        throw ScriptError("scene '" + name + "' did not load (see the log)");
    } else if (cmd == "frames") {
        const auto n = ValueText::parseInteger(word(line, 1, "frame count"));
        if (!n || *n < 0) throw ScriptError("frames needs a non-negative whole number");
        runFrames(*n);
    } else if (cmd == "run") {
        const auto s = ValueText::parseFloat(word(line, 1, "seconds"));
        if (!s || *s < 0) throw ScriptError("run needs a non-negative number of seconds");
        runFrames(static_cast<long long>(std::ceil(double(*s) / double(dt) - 1e-6)));
    } else if (cmd == "key") {
        eng.input().pressKey(word(line, 1, "key name"));
    } else if (cmd == "axis") {
        needWords(line, 3, "axis NAME VALUE");
        const auto v = ValueText::parseFloat(line.words[2].text);
        if (!v) throw ScriptError("axis value '" + line.words[2].text + "' is not a number");
        eng.input().setAxis(line.words[1].text, *v);
    } else if (cmd == "place") {
        needWords(line, 3, "place OBJECT X Y Z | place OBJECT @TARGET");
        engine::SceneObject& o = object(line.words[1].text);
        const std::string& at = line.words[2].text;
        if (!at.empty() && at[0] == '@' && line.words.size() == 3) {
            o.transform().setPosition(object(at.substr(1)).transform().position());
        } else {
            needWords(line, 5, "place OBJECT X Y Z");
            glm::vec3 p;
            for (int i = 0; i < 3; ++i) {
                const auto v = ValueText::parseFloat(line.words[2 + i].text);
                if (!v) throw ScriptError("'" + line.words[2 + i].text + "' is not a number");
                p[i] = *v;
            }
            o.transform().setPosition(p);
        }
    } else if (cmd == "turn") {
        needWords(line, 3, "turn OBJECT YAW");
        engine::SceneObject& o = object(line.words[1].text);
        const auto yaw = ValueText::parseFloat(line.words[2].text);
        if (!yaw) throw ScriptError("'" + line.words[2].text + "' is not a number");
        o.transform().setRotation(engine::Euler::toQuat({0, *yaw, 0}));
    } else if (cmd == "call") {
        needWords(line, 4, "call OBJECT COMPONENT METHOD [ARG]");
        engine::Component& c = component(object(line.words[1].text), line.words[2].text);
        const std::string& method = line.words[3].text;
        const engine::MethodInfo* m = c.type() ? c.type()->method(method) : nullptr;
        if (!m) throw ScriptError("component " + line.words[2].text + " has no method '" + method + "'");
        const bool hasArg = line.words.size() > 4;
        if (m->takesString != hasArg) {
            throw ScriptError(line.words[2].text + "." + method + (m->takesString ? " takes one string argument" : " takes no argument"));
        }
        try {
            engine::TypeRegistry::call(c, method, hasArg ? &line.words[4].text : nullptr);
        } catch (const std::exception& e) {
            eng.log().error(line.words[2].text + "." + method + " failed: " + e.what());
        }
    } else if (cmd == "set") {
        needWords(line, 5, "set OBJECT COMPONENT FIELD VALUE");
        engine::Component& c = component(object(line.words[1].text), line.words[2].text);
        const FieldPath path = parseFieldPath(line.words[3].text);
        const engine::FieldInfo* f = c.type() ? c.type()->field(path.name) : nullptr;
        if (!f) throw ScriptError("component " + line.words[2].text + " has no field '" + path.name + "'");
        const std::string value = line.restAfter(3);
        const engine::WorldResolver resolver(eng.world());
        try {
            if (path.index) {
                if (!f->elementFromText) throw ScriptError("field '" + path.name + "' is not an array");
                if (*path.index >= f->size(c)) throw ScriptError("index " + path.indexText + " is out of range");
                f->elementFromText(c, *path.index, value, resolver);
            } else {
                f->fromText(c, value, resolver);
            }
        } catch (const engine::FieldError& e) {
            throw ScriptError(std::string("cannot set ") + line.words[3].text + ": " + e.what());
        }
    } else if (cmd == "restart") {
        const std::string scene = line.words.size() > 1 ? line.words[1].text : std::string();
        if (!host_.restart(scene)) throw ScriptError("restart: the scene could not be loaded (see the log)");
    } else if (cmd == "editor") {
        const std::string& v = word(line, 1, "on or off");
        if (v != "on" && v != "off") throw ScriptError("editor takes on or off");
        eng.platform().setEditor(v == "on");
    } else if (cmd == "memory") {
        const auto mb = ValueText::parseInteger(word(line, 1, "size in MB"));
        if (!mb || *mb < 0 || *mb > 1'000'000'000) throw ScriptError("memory needs a size in MB");
        eng.platform().overrideMemoryMB(static_cast<int>(*mb));
    } else if (cmd == "print") {
        needWords(line, 2, "print WHAT");
        for (const std::string& l : print(line, 1, line.words.size())) out_ << l << "\n";
        out_.flush();
    } else if (cmd == "expect") {
        expect(line);
    } else if (cmd == "click") {
        engine::SceneObject& o = object(word(line, 1, "button object"));
        auto* button = o.getComponent<engine::Button>();
        if (!button) throw ScriptError("object '" + o.name() + "' has no button");
        if (!button->pressable()) throw ScriptError("button '" + o.name() + "' is not active and cannot be pressed");
        eng.ui().queueClick(*button);
    } else if (cmd == "ads") {
        auto& ads = eng.services().get<sdk::AdsPlatform>();
        std::vector<std::string> words;
        for (std::size_t i = 1; i < line.words.size(); ++i) words.push_back(line.words[i].text);
        std::string error;
        const auto rule = sdk::AdsRule::parse(words, error);
        if (!rule) throw ScriptError("ads: " + error);
        if (!ads.apply(*rule)) throw ScriptError("ads close: no ad is showing");
    } else if (cmd == "pref") {
        needWords(line, 3, "pref KEY VALUE");
        const auto value = ValueText::parseInteger(line.words[2].text);
        if (!value || *value < INT32_MIN || *value > INT32_MAX) throw ScriptError("pref needs a 32-bit integer value");
        eng.prefs().setInt(line.words[1].text, static_cast<std::int32_t>(*value));
        eng.prefs().flush();
    } else if (cmd == "screenshot") {
        const std::string& file = word(line, 1, "file name");
        try {
            eng.render().captureNow(file);
        } catch (const engine::IoError& e) {
            throw ScriptError(std::string("screenshot: ") + e.what());
        }
    } else {
        throw ScriptError("unknown command '" + cmd + "'");
    }
}

void ScriptRunner::expect(const ScriptLine& line) {
    std::size_t eq = 0;
    for (std::size_t i = 1; i < line.words.size(); ++i) {
        if (line.words[i].text == "=" && !line.words[i].quoted) {
            eq = i;
            break;
        }
    }
    if (eq < 2) throw ScriptError("expect needs: expect WHAT = VALUE");
    const std::string expected = line.restAfter(eq);
    const std::vector<std::string> printed = print(line, 1, eq);
    const std::string first = printed.empty() ? std::string() : printed.front();
    const auto at = first.find(" = ");
    const std::string actual = at == std::string::npos ? first : first.substr(at + 3);
    if (!ValueMatch::matches(expected, actual)) {
        ++failures_;
        out_.flush();
        err_ << name_ << ":" << line.number << ": expect failed: " << first.substr(0, at) << ": expected " << expected
             << ", got " << actual << "\n";
    }
}

std::vector<std::string> ScriptRunner::print(const ScriptLine& line, std::size_t from, std::size_t to) {
    engine::Engine& eng = host_.engine();
    auto arg = [&](std::size_t i, const char* what) -> const std::string& {
        if (from + i >= to) throw ScriptError(std::string("missing ") + what);
        return line.words[from + i].text;
    };
    const std::string& what = arg(0, "what to print");

    if (what == "field") {
        const std::string& name = arg(1, "object");
        const std::string& type = arg(2, "component");
        const std::string& fieldText = arg(3, "field");
        engine::Component& c = component(object(name), type);
        const FieldPath path = parseFieldPath(fieldText);
        const engine::FieldInfo* f = c.type() ? c.type()->field(path.name) : nullptr;
        if (!f) throw ScriptError("component " + type + " has no field '" + path.name + "'");
        std::string value;
        if (path.index) {
            if (!f->elementToText) throw ScriptError("field '" + path.name + "' is not an array");
            if (*path.index >= f->size(c)) throw ScriptError("index " + path.indexText + " is out of range");
            value = f->elementToText(c, *path.index);
        } else {
            value = f->toText(c);
        }
        return {"field " + name + "." + type + "." + fieldText + " = " + value};
    }
    if (what == "active") {
        const std::string& name = arg(1, "object");
        engine::SceneObject* o = eng.world().findObject(name);
        return {"active " + name + " = " + (!o ? "gone" : o->activeInHierarchy() ? "true" : "false")};
    }
    if (what == "position") {
        const std::string& name = arg(1, "object");
        const glm::vec3 p = object(name).transform().position();
        return {"position " + name + " = " + ValueText::ofFloat(p.x) + " " + ValueText::ofFloat(p.y) + " " +
                ValueText::ofFloat(p.z)};
    }
    if (what == "heading") {
        const std::string& name = arg(1, "object");
        return {"heading " + name + " = " + ValueText::ofFloat(object(name).transform().eulerAngles().y)};
    }
    if (what == "scene") {
        std::string s = "scene = " + eng.scenes().activeSceneName();
        for (engine::Scene* scene : eng.world().scenes()) {
            if (scene != eng.world().activeScene()) s += " + " + scene->name();
        }
        return {s};
    }
    if (what == "timescale") return {"timescale = " + ValueText::ofFloat(eng.time().timeScale())};
    if (what == "count") {
        const std::string& type = arg(1, "component type");
        if (!eng.types().find(type)) throw ScriptError("no component type named '" + type + "'");
        return {"count " + type + " = " + std::to_string(eng.world().findAllByTypeName(type).size())};
    }
    if (what == "opened") {
        const auto& urls = eng.platform().openedUrls();
        std::vector<std::string> out{"opened = " + std::to_string(urls.size())};
        for (const auto& u : urls) out.push_back("  " + u);
        return out;
    }
    if (what == "log") {
        std::vector<std::string> out;
        for (const auto& l : eng.log().takeNew()) out.push_back("log: " + l.text);
        return out;
    }
    if (what == "pref") {
        const std::string& key = arg(1, "key");
        const auto value = eng.prefs().find(key);
        std::string text = "absent";
        if (value) {
            if (const auto* i = std::get_if<std::int32_t>(&*value)) text = std::to_string(*i);
            else text = ValueText::quoted(std::get<std::string>(*value));
        }
        return {"pref " + key + " = " + text};
    }
    if (what == "text") {
        const std::string& name = arg(1, "object");
        auto* text = object(name).getComponent<engine::Text>();
        if (!text) throw ScriptError("object '" + name + "' has no text widget");
        return {"text " + name + " = " + ValueText::quoted(text->text)};
    }
    if (what == "volume") return {"volume = " + ValueText::ofFloat(eng.audio().listenerVolume())};
    if (what == "animator") {
        const std::string& name = arg(1, "object");
        const std::string& param = arg(2, "parameter");
        auto* animator = object(name).getComponent<engine::Animator>();
        if (!animator) throw ScriptError("object '" + name + "' has no animator");
        if (!animator->hasParameter(param)) throw ScriptError("the animator of '" + name + "' has no parameter '" + param + "'");
        return {"animator " + name + "." + param + " = " + (animator->getBool(param) ? "true" : "false")};
    }
    if (what == "ads") return {eng.services().get<sdk::AdsPlatform>().showCountsText()};
    if (what == "shared") notYet("print shared", "the Android bridge");
    if (what == "labels") {
        const auto& labels = eng.ui().labels();
        std::vector<std::string> out{"labels = " + std::to_string(labels.size())};
        for (const auto& l : labels) {
            const auto& c = l.style.color;
            out.push_back("  " + ValueText::ofFloat(l.x) + " " + ValueText::ofFloat(l.y) + " " + ValueText::ofFloat(l.w) +
                          " " + ValueText::ofFloat(l.h) + " size=" + std::to_string(l.style.fontSize) + " color=" +
                          ValueText::ofFloat(c.r) + "," + ValueText::ofFloat(c.g) + "," + ValueText::ofFloat(c.b) + "," +
                          ValueText::ofFloat(c.a) + " " + ValueText::quoted(l.text));
        }
        return out;
    }
    if (what == "camera") {
        const std::string& name = arg(1, "object");
        auto* cam = object(name).getComponent<engine::Camera>();
        if (!cam) throw ScriptError("object '" + name + "' has no camera");
        return {"camera " + name + " = far " + ValueText::ofFloat(cam->farClipPlane) + " active " +
                (cam->isActiveAndEnabled() ? "true" : "false")};
    }
    throw ScriptError("unknown print form '" + what + "'");
}

}  // namespace app
