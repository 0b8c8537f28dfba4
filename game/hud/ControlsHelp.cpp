/*
 * Keeps the overlay's text children in step with the input device last used, and its visibility in
 * step with F1 and a stored seen flag. start() settles the first visibility and fills the lines;
 * update() then polls the key and rewrites the lines only when the device changes. Hide() and
 * onDestroy() both lead to markSeen(), which alone writes the flag.
 */
#include "game/hud/ControlsHelp.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/settings/Settings.h"

namespace game {

void ControlsHelp::start() {
    const auto* settings = findService<Settings>();
    // Only until the player has seen it once: it counts as seen once it was hidden or left.
    if (engine::SceneObject* o = overlay.get())
        o->setActive(showAtFirstStart && settings && settings->value(Setting::ControlsSeen) == 0);
    // Filled even while the overlay is hidden, so that a later Show() needs no refresh. device_
    // must name the device whose lines were last asked for, since update() compares against it.
    device_ = service<engine::Input>().lastDevice();
    showLinesOf(device_);
}

void ControlsHelp::update() {
    const engine::Input& input = service<engine::Input>();
    if (input.getKeyDown("f1")) Toggle();
    if (input.lastDevice() != device_) {
        device_ = input.lastDevice();
        showLinesOf(device_);
    }
}

void ControlsHelp::showLinesOf(engine::InputDevice device) {
    const std::vector<std::string>& lines = device == engine::InputDevice::Pad     ? padLines
                                            : device == engine::InputDevice::Touch ? touchLines
                                                                                   : keyboardLines;
    engine::SceneObject* o = overlay.get();
    if (!o || lines.empty()) return;
    std::size_t n = 0;
    // Lines go out in child order, whatever number a child's name carries. With two lines and
    // three matching children, the third is blanked.
    for (engine::Transform* child : o->transform().children()) {
        if (child->object().name().rfind("ControlsLine", 0) != 0) continue;
        if (auto* text = child->object().getComponent<engine::Text>())
            text->text = n < lines.size() ? lines[n] : std::string();
        // A matching child without a Text still uses up its line.
        ++n;
    }
}

void ControlsHelp::onDestroy() {
    // An overlay that is hidden here leaves the flag alone, so a scene that never showed the help
    // does not count.
    if (const engine::SceneObject* o = overlay.get(); o && o->activeSelf()) markSeen();
}

void ControlsHelp::markSeen() {
    auto* settings = findService<Settings>();
    if (settings && settings->value(Setting::ControlsSeen) == 0) settings->set(Setting::ControlsSeen, 1);
}

void ControlsHelp::Show() {
    if (engine::SceneObject* o = overlay.get()) o->setActive(true);
}

void ControlsHelp::Hide() {
    if (engine::SceneObject* o = overlay.get()) o->setActive(false);
    markSeen();
}

void ControlsHelp::Toggle() {
    engine::SceneObject* o = overlay.get();
    if (!o) return;
    if (o->activeSelf())
        Hide();
    else
        Show();
}

void ControlsHelp::reflect(engine::TypeBuilder<ControlsHelp>& b) {
    b.field("overlay", &ControlsHelp::overlay)
        .field("showAtFirstStart", &ControlsHelp::showAtFirstStart)
        .field("keyboardLines", &ControlsHelp::keyboardLines)
        .field("padLines", &ControlsHelp::padLines)
        .field("touchLines", &ControlsHelp::touchLines)
        .method("Show", &ControlsHelp::Show)
        .method("Hide", &ControlsHelp::Hide)
        .method("Toggle", &ControlsHelp::Toggle);
}

}  // namespace game
