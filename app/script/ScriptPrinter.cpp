/*
 * Answers a script's question about the running game with lines of text. The first word of the
 * form picks a member function from a table; that function takes its further words through
 * PrintArgs, reads the engine through the host and formats what it finds, with ValueText for
 * floats and quoted texts. Forms that list things, such as labels, widgets and opened addresses,
 * begin with a count line and indent the entries under it. A wrong form leaves print() as a
 * ScriptError, so the caller gets either the whole answer or none.
 */
#include "app/script/ScriptPrinter.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <variant>

#include <glm/geometric.hpp>

#include "app/ScreenWidgets.h"
#include "app/script/FieldAccess.h"
#include "app/script/ScriptError.h"
#include "app/script/ScriptObjects.h"
#include "app/script/SightCheck.h"
#include "engine/core/ValueText.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "sdk/ads/AdsPlatform.h"
#include "sdk/android/AndroidBridge.h"

namespace app {

using engine::ValueText;

// The host is kept by reference and must outlive the printer. The engine is asked of it anew in
// each form and not stored here.
ScriptPrinter::ScriptPrinter(GameHost& host) : host_(host) {}

// Throws for an unknown name, so the forms can use the result at once without a null test.
engine::SceneObject& ScriptPrinter::object(const std::string& name) const {
    return ScriptObjects::object(host_.engine().world(), name);
}

engine::Component& ScriptPrinter::component(engine::SceneObject& o, const std::string& type) const {
    return ScriptObjects::component(o, type);
}

// Declared [[noreturn]], which is why printShared can go on to use its pointer after the null test
// that calls this.
void ScriptPrinter::notYet(const std::string& command, const char* service) const {
    throw ScriptError("'" + command + "' needs " + service + ", which this build does not have yet");
}

const std::string& ScriptPrinter::PrintArgs::operator()(std::size_t i, const char* what) const {
    // Indexes count from `from`, and `to` is exclusive: with from 1 and to 3, arguments 0 and 1
    // are words 1 and 2, and argument 2 is missing even if the line has a word 3. The reference
    // returned points into the line, which must outlive its use.
    if (from + i >= to) throw ScriptError(std::string("missing ") + what);
    return line.words[from + i].text;
}

std::vector<std::string> ScriptPrinter::print(const ScriptLine& line, std::size_t from, std::size_t to) {
    const PrintArgs args{line, from, to};
    // Built once, on the first call. The keys are views of string literals, so they stay valid as
    // long as the table does. A new form needs an entry here as well as its method.
    static const std::unordered_map<std::string_view, PrintForm> kForms = {
        {"field", &ScriptPrinter::printField},       {"active", &ScriptPrinter::printActive},
        {"position", &ScriptPrinter::printPosition}, {"heading", &ScriptPrinter::printHeading},
        {"scene", &ScriptPrinter::printScene},       {"timescale", &ScriptPrinter::printTimescale},
        {"count", &ScriptPrinter::printCount},       {"opened", &ScriptPrinter::printOpened},
        {"log", &ScriptPrinter::printLog},           {"pref", &ScriptPrinter::printPref},
        {"text", &ScriptPrinter::printText},         {"volume", &ScriptPrinter::printVolume},
        {"animator", &ScriptPrinter::printAnimator}, {"ads", &ScriptPrinter::printAds},
        {"shared", &ScriptPrinter::printShared},     {"labels", &ScriptPrinter::printLabels},
        {"camera", &ScriptPrinter::printCamera},     {"enabled", &ScriptPrinter::printEnabled},
        {"prompts", &ScriptPrinter::printPrompts},   {"sight", &ScriptPrinter::printSight},
        {"offset", &ScriptPrinter::printOffset},     {"widgets", &ScriptPrinter::printWidgets},
    };
    const std::string& what = args(0, "what to print");
    const auto found = kForms.find(what);
    if (found == kForms.end()) throw ScriptError("unknown print form '" + what + "'");
    // The table holds pointers to members, so the call needs this printer as its object.
    return (this->*found->second)(args);
}

// The three words are fetched before any lookup, so a missing word is reported ahead of an unknown
// object. `field Lamp Light range` answers with `field Lamp.Light.range = ` and the value.
std::vector<std::string> ScriptPrinter::printField(const PrintArgs& a) {
    const std::string& name = a(1, "object");
    const std::string& type = a(2, "component");
    const std::string& path = a(3, "field");
    const FieldAccess field(component(object(name), type), type, path);
    return {"field " + name + "." + type + "." + path + " = " + field.read()};
}

std::vector<std::string> ScriptPrinter::printActive(const PrintArgs& a) {
    const std::string& name = a(1, "object");
    // Asks the world directly and not through object(), because here a missing object is an
    // answer, `gone`, and not an error. A script can thus check that something was removed.
    engine::SceneObject* o = host_.engine().world().findObject(name);
    return {"active " + name + " = " + (!o ? "gone" : o->activeInHierarchy() ? "true" : "false")};
}

std::vector<std::string> ScriptPrinter::printPosition(const PrintArgs& a) {
    const std::string& name = a(1, "object");
    const glm::vec3 p = object(name).transform().position();
    return {"position " + name + " = " + ValueText::ofFloat(p.x) + " " + ValueText::ofFloat(p.y) + " " +
            ValueText::ofFloat(p.z)};
}

// Of the three Euler angles only y, the turn about the vertical axis, is printed.
std::vector<std::string> ScriptPrinter::printHeading(const PrintArgs& a) {
    const std::string& name = a(1, "object");
    return {"heading " + name + " = " + ValueText::ofFloat(object(name).transform().eulerAngles().y)};
}

std::vector<std::string> ScriptPrinter::printScene(const PrintArgs&) {
    engine::Engine& eng = host_.engine();
    std::string s = "scene = " + eng.scenes().activeSceneName();
    // The active scene stands first whatever its place in the world's list, and the others follow
    // in list order: with Level active and Hud loaded too, `scene = Level + Hud`.
    for (engine::Scene* scene : eng.world().scenes()) {
        if (scene != eng.world().activeScene()) s += " + " + scene->name();
    }
    return {s};
}

std::vector<std::string> ScriptPrinter::printTimescale(const PrintArgs&) {
    return {"timescale = " + ValueText::ofFloat(host_.engine().time().timeScale())};
}

std::vector<std::string> ScriptPrinter::printCount(const PrintArgs& a) {
    engine::Engine& eng = host_.engine();
    const std::string& type = a(1, "component type");
    // Without this test a misspelt type could pass for a type that has no components.
    if (!eng.types().find(type)) throw ScriptError("no component type named '" + type + "'");
    return {"count " + type + " = " + std::to_string(eng.world().findAllByTypeName(type).size())};
}

std::vector<std::string> ScriptPrinter::printOpened(const PrintArgs&) {
    const auto& urls = host_.engine().platform().openedUrls();
    // The count line is there even when the list is empty, so `opened = 0` can be expected.
    std::vector<std::string> out{"opened = " + std::to_string(urls.size())};
    for (const auto& u : urls) out.push_back("  " + u);
    return out;
}

// Has no count line: when takeNew() gives nothing, the answer is no lines at all.
std::vector<std::string> ScriptPrinter::printLog(const PrintArgs&) {
    std::vector<std::string> out;
    for (const auto& l : host_.engine().log().takeNew()) out.push_back("log: " + l.text);
    return out;
}

// Quoting keeps the cases apart: the number 3 prints bare, the text 3 in quotes, and a missing key
// as a bare `absent`, which a stored text of that word cannot match.
std::vector<std::string> ScriptPrinter::printPref(const PrintArgs& a) {
    const std::string& key = a(1, "key");
    const auto value = host_.engine().prefs().find(key);
    std::string text = "absent";
    if (value) {
        if (const auto* i = std::get_if<std::int32_t>(&*value))
            text = std::to_string(*i);
        else
            text = ValueText::quoted(std::get<std::string>(*value));
    }
    return {"pref " + key + " = " + text};
}

std::vector<std::string> ScriptPrinter::printText(const PrintArgs& a) {
    const std::string& name = a(1, "object");
    auto* text = object(name).getComponent<engine::Text>();
    if (!text) throw ScriptError("object '" + name + "' has no text widget");
    return {"text " + name + " = " + ValueText::quoted(text->text)};
}

std::vector<std::string> ScriptPrinter::printVolume(const PrintArgs&) {
    return {"volume = " + ValueText::ofFloat(host_.engine().audio().listenerVolume())};
}

std::vector<std::string> ScriptPrinter::printAnimator(const PrintArgs& a) {
    const std::string& name = a(1, "object");
    const std::string& param = a(2, "parameter");
    auto* animator = object(name).getComponent<engine::Animator>();
    if (!animator) throw ScriptError("object '" + name + "' has no animator");
    // Checked before the read, so that a misspelt parameter is an error and not a plausible
    // `false`.
    if (!animator->hasParameter(param))
        throw ScriptError("the animator of '" + name + "' has no parameter '" + param + "'");
    return {"animator " + name + "." + param + " = " + (animator->getBool(param) ? "true" : "false")};
}

// Tells of the component alone; whether its object is active is the `active` form's question.
std::vector<std::string> ScriptPrinter::printEnabled(const PrintArgs& a) {
    const std::string& name = a(1, "object");
    const std::string& type = a(2, "component");
    const engine::Component& c = component(object(name), type);
    return {"enabled " + name + "." + type + " = " + (c.enabled() ? "true" : "false")};
}

std::vector<std::string> ScriptPrinter::printAds(const PrintArgs&) {
    return {host_.engine().services().get<sdk::AdsPlatform>().control().showCountsText()};
}

std::vector<std::string> ScriptPrinter::printShared(const PrintArgs&) {
    const auto* bridge = host_.engine().services().find<sdk::AndroidBridge>();
    // A missing bridge is an error, since `shared = 0` would claim that nothing was shared.
    if (!bridge) notYet("print shared", "the Android bridge");
    // An unset action or type prints as a bare `absent`, distinct from a set one, which is quoted.
    const auto optional = [](const std::optional<std::string>& s) {
        return s ? ValueText::quoted(*s) : std::string("absent");
    };
    const auto& intents = bridge->startedIntents();
    std::vector<std::string> out{"shared = " + std::to_string(intents.size())};
    for (const sdk::IntentRecord& i : intents) {
        std::string line = "  action=" + optional(i.action) + " type=" + optional(i.type);
        for (const auto& [key, value] : i.extras) line += " " + key + "=" + ValueText::quoted(value);
        out.push_back(std::move(line));
    }
    return out;
}

// Scripts compare these lines as text, so the order of the parts and the blanks between them are a
// format to keep.
std::string ScriptPrinter::labelLine(const engine::GuiLabel& l) {
    const auto& c = l.style.color;
    // The alignment comes last, so that a line read without it still begins the same.
    return "  " + ValueText::ofFloat(l.x) + " " + ValueText::ofFloat(l.y) + " " + ValueText::ofFloat(l.w) +
           " " + ValueText::ofFloat(l.h) + " size=" + std::to_string(l.style.fontSize) +
           " color=" + ValueText::ofFloat(c.r) + "," + ValueText::ofFloat(c.g) + "," +
           ValueText::ofFloat(c.b) + "," + ValueText::ofFloat(c.a) + " " + ValueText::quoted(l.text) +
           " align=" + l.style.alignment;
}

std::vector<std::string> ScriptPrinter::printLabels(const PrintArgs&) {
    const auto& labels = host_.engine().ui().labels();
    std::vector<std::string> out{"labels = " + std::to_string(labels.size())};
    for (const auto& l : labels) out.push_back(labelLine(l));
    return out;
}

std::vector<std::string> ScriptPrinter::printPrompts(const PrintArgs&) {
    const auto& render = host_.engine().render();
    // Laid out afresh for the current screen size, so the answer follows the world as it stands at
    // the print and not a frame drawn earlier.
    const engine::UiLayout layout(render.screenWidth(), render.screenHeight());
    std::vector<std::string> lines;
    const std::vector<engine::UiElement> elements = layout.elements(host_.engine().world());
    // Starts at 1 because a key cap reads the element before it. A face `Open` followed by a cap
    // `E` gives one entry, `Open  E`, with two blanks between.
    for (std::size_t i = 1; i < elements.size(); ++i) {
        // A key cap follows the face of its button.
        if (elements[i].kind == engine::UiElementKind::KeyCap)
            lines.push_back("  " + ValueText::quoted(elements[i - 1].text + "  " + elements[i].text));
    }
    // Written after the loop, since only the key caps count and their number is not known before.
    std::vector<std::string> out{"prompts = " + std::to_string(lines.size())};
    out.insert(out.end(), lines.begin(), lines.end());
    return out;
}

std::vector<std::string> ScriptPrinter::printWidgets(const PrintArgs&) {
    const std::vector<ScreenWidget> widgets = ScreenWidgets::of(host_.engine());
    std::vector<std::string> out{"widgets = " + std::to_string(widgets.size())};
    for (const ScreenWidget& w : widgets) out.push_back(widgetLine(w));
    return out;
}

// The text is quoted, so a caption with blanks in it cannot run into the kind that follows.
std::string ScriptPrinter::widgetLine(const ScreenWidget& w) {
    return "  " + ValueText::ofFloat(w.rect.x) + " " + ValueText::ofFloat(w.rect.y) + " " +
           ValueText::ofFloat(w.rect.w) + " " + ValueText::ofFloat(w.rect.h) + " " +
           ValueText::quoted(w.text) + " " + std::string(ScreenWidgets::kindName(w.kind));
}

std::vector<std::string> ScriptPrinter::printCamera(const PrintArgs& a) {
    const std::string& name = a(1, "object");
    auto* cam = object(name).getComponent<engine::Camera>();
    if (!cam) throw ScriptError("object '" + name + "' has no camera");
    // Uses isActiveAndEnabled(), not enabled() as the `enabled` form does, so the camera's object
    // has its say too.
    return {"camera " + name + " = far " + ValueText::ofFloat(cam->farClipPlane) + " active " +
            (cam->isActiveAndEnabled() ? "true" : "false")};
}

std::vector<std::string> ScriptPrinter::printSight(const PrintArgs& a) {
    const std::string& name = a(1, "object");
    // An unknown name throws in object(), before the sight is judged.
    return {"sight " + name + " = " + SightCheck::judge(host_.engine(), object(name))};
}

// Gives where the first object lies as seen from the second. With FROM at the origin facing +x and
// the object at (3, 1, 2), yaw is 90 degrees, ahead is (1, 0, 0) and right is (0, 0, -1), so the
// answer is -2 1 3: two to the left, one up, three ahead.
std::vector<std::string> ScriptPrinter::printOffset(const PrintArgs& a) {
    const std::string& name = a(1, "object");
    const std::string& fromName = a(2, "object it is seen from");
    const engine::Transform& from = object(fromName).transform();
    const glm::vec3 d = object(name).transform().position() - from.position();
    // In the frame of FROM's heading: x to its right, y up, z ahead.
    const glm::vec3 f = from.forward();
    // Only the level part of the forward direction counts, so a viewer looking up or down does not
    // tilt the frame, and height stays the plain difference in y.
    const float yaw = std::atan2(f.x, f.z);
    const glm::vec3 ahead{std::sin(yaw), 0, std::cos(yaw)};
    // This is `ahead` turned a quarter about y: at yaw 0 ahead is +z and right is +x. Both have
    // length 1, so the dot products below are distances in world units.
    const glm::vec3 right{std::cos(yaw), 0, -std::sin(yaw)};
    // To a tenth of a unit, so that a script checks a framing and not the physics' last digits.
    auto tenth = [](float v) { return ValueText::ofFloat(std::round(v * 10) / 10 + 0.0f); };
    // Each part is rounded by itself, 1.26 to 1.3. A part of -0.04 rounds to negative zero, which
    // the added 0.0f makes plain zero, so a stray minus sign cannot fail a comparison.
    return {"offset " + name + " " + fromName + " = " + tenth(glm::dot(d, right)) + " " + tenth(d.y) + " " +
            tenth(glm::dot(d, ahead))};
}

}  // namespace app
