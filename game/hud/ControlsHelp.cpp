/*
 * Opens the controls overlay unasked when it has not been seen yet, then polls the input each
 * frame to toggle it, swap its texts on a device change and time the unasked showing.
 * closesItself_ marks that showing: start() alone can set it, and Show() and Hide() clear it, so
 * an overlay the player opened stays until the player closes it.
 */
#include "game/hud/ControlsHelp.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/settings/Settings.h"

namespace game {

void ControlsHelp::start() {
    const auto* settings = findService<Settings>();
    // Only until the player has seen it once: it counts as seen once it was hidden or left.
    if (engine::SceneObject* o = overlay.get()) {
        // Without a settings service the overlay stays closed. The setActive() below also
        // overrides the active state the scene gave it.
        closesItself_ = showAtFirstStart && settings && settings->value(Setting::ControlsSeen) == 0;
        o->setActive(closesItself_);
    }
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
    const engine::SceneObject* o = overlay.get();
    // A toggle above has already cleared closesItself_, so an overlay opened with F1 is neither
    // timed nor closed by movement.
    if (!closesItself_ || !o || !o->activeSelf()) return;
    shownFor_ += world().time().deltaTime();
    if (moving(input) || shownFor_ >= closeAfter) Hide();
}

bool ControlsHelp::moving(const engine::Input& input) {
    for (const char* axis : {"Horizontal", "Vertical", "Move X", "Move Y"}) {
        if (input.getAxis(axis) != 0) return true;
    }
    return false;
}

// Lines go to the matching children in child order, not by the number in their names. With two
// lines and three such children the third is blanked. An empty list returns early, so after a
// device change the previous device's texts stay.
void ControlsHelp::showLinesOf(engine::InputDevice device) {
    if (engine::SceneObject* b = touchButton.get()) b->setActive(device == engine::InputDevice::Touch);
    const std::vector<std::string>& lines = device == engine::InputDevice::Pad     ? padLines
                                            : device == engine::InputDevice::Touch ? touchLines
                                                                                   : keyboardLines;
    engine::SceneObject* o = overlay.get();
    if (!o || lines.empty()) return;
    std::size_t n = 0;
    for (engine::Transform* child : o->transform().children()) {
        if (child->object().name().rfind("ControlsLine", 0) != 0) continue;
        if (auto* text = child->object().getComponent<engine::Text>())
            text->text = n < lines.size() ? lines[n] : std::string();
        // Counted even when the child has no Text: that child still uses up its line.
        ++n;
    }
}

void ControlsHelp::onDestroy() {
    if (const engine::SceneObject* o = overlay.get(); o && o->activeSelf()) markSeen();
}

void ControlsHelp::markSeen() {
    auto* settings = findService<Settings>();
    // Written only while it is 0, so later hides do not set it again.
    if (settings && settings->value(Setting::ControlsSeen) == 0) settings->set(Setting::ControlsSeen, 1);
}

void ControlsHelp::Show() {
    closesItself_ = false;
    if (engine::SceneObject* o = overlay.get()) o->setActive(true);
}

void ControlsHelp::Hide() {
    closesItself_ = false;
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
        .field("touchButton", &ControlsHelp::touchButton)
        .field("showAtFirstStart", &ControlsHelp::showAtFirstStart)
        .field("closeAfter", &ControlsHelp::closeAfter)
        .field("keyboardLines", &ControlsHelp::keyboardLines)
        .field("padLines", &ControlsHelp::padLines)
        .field("touchLines", &ControlsHelp::touchLines)
        .method("Show", &ControlsHelp::Show)
        .method("Hide", &ControlsHelp::Hide)
        .method("Toggle", &ControlsHelp::Toggle);
}

}  // namespace game
