/*
 * Draws one object's panel anew on every call: each widget works on a fresh copy of the object's
 * value, and a change goes out through an ObjectEdits made for that call. The header and transform
 * come first, then the components, where a field is read into a FieldValue, altered by its widget
 * and written back as text. Method buttons follow each component's fields. Between calls the panel
 * keeps the message of a failed field edit, the text being typed and the methods' arguments.
 */
#include "app/window/inspector/ObjectPanel.h"

#include <imgui_stdlib.h>

#include <cfloat>
#include <vector>

#include "app/window/inspector/FieldValue.h"
#include "app/window/inspector/ObjectEdits.h"
#include "engine/core/Euler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/runtime/Engine.h"

namespace app {

namespace {

const ImVec4 kProblem{1, 0.45f, 0.4f, 1};
constexpr ImGuiTableFlags kTable = ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg;

// A row of the table being built: the label, then the value's cell, ready for a widget as wide as it.
void row(const char* label) {
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label);
    ImGui::TableSetColumnIndex(1);
    // Applies to the next item alone, so the value's widget has to be drawn straight after row()
    // to fill the cell.
    ImGui::SetNextItemWidth(-FLT_MIN);
}

// Has to run between BeginTable and the first row. The weights share out the width: of 300 pixels,
// about 120 go to labels and 180 to values.
void columns() {
    ImGui::TableSetupColumn("field", ImGuiTableColumnFlags_WidthStretch, 0.4f);
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch, 0.6f);
}

std::string pathOf(const engine::SceneObject& o) {
    std::string path = o.name();
    for (const engine::SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

}  // namespace

void ObjectPanel::draw(engine::Engine& engine, engine::SceneObject& object) {
    ObjectEdits edits(engine);
    bool active = object.activeSelf();
    if (ImGui::Checkbox("##active", &active)) edits.setActive(object, active);
    ImGui::SameLine();
    ImGui::TextUnformatted(pathOf(object).c_str());
    ImGui::TextDisabled(
        "tag %s   layer %d   %s", object.tag().c_str(), object.layer(),
        object.scene() ? (object.scene()->persistent() ? "kept across loads" : object.scene()->name().c_str())
                       : "");
    // Drawn before the fields, so an edit that fails in this call shows its message from the next
    // one; it stays until a field edit succeeds.
    if (!problem_.empty()) ImGui::TextColored(kProblem, "%s", problem_.c_str());
    drawTransform(edits, object);
    // Taken first: a method called below may add components to the object.
    std::vector<engine::Component*> components;
    for (const auto& c : object.components()) {
        if (!c->destroyQueued()) components.push_back(c.get());
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        // Every component uses the same widget ids, such as ##enabled, and two may share a type;
        // the index keeps them apart.
        ImGui::PushID(static_cast<int>(i));
        drawComponent(edits, *components[i], static_cast<int>(i));
        ImGui::PopID();
    }
}

void ObjectPanel::drawTransform(ObjectEdits& edits, engine::SceneObject& object) {
    if (!ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) return;
    if (!ImGui::BeginTable("##transform", 2, kTable)) return;
    columns();
    engine::Transform& t = object.transform();
    glm::vec3 position = t.position();
    row("position");
    if (ImGui::DragFloat3("##position", &position.x, 0.05f, 0, 0, "%.3f")) edits.place(object, position);
    // (+ 0 shows a turn of -0 as 0.)
    glm::vec3 angles = engine::Euler::fromQuat(t.rotation()) + glm::vec3(0.0f);
    row("rotation");
    // The angles come from the quaternion on every draw, so after an edit the three numbers may
    // differ from those entered yet mean the same rotation.
    if (ImGui::DragFloat3("##rotation", &angles.x, 0.5f, 0, 0, "%.2f")) edits.turn(object, angles);
    glm::vec3 scale = t.localScale();
    row("scale");
    if (ImGui::DragFloat3("##scale", &scale.x, 0.01f, 0, 0, "%.3f")) edits.scale(object, scale);
    ImGui::EndTable();
}

void ObjectPanel::drawComponent(ObjectEdits& edits, engine::Component& component, int index) {
    bool enabled = component.enabled();
    if (ImGui::Checkbox("##enabled", &enabled)) edits.setEnabled(component, enabled);
    ImGui::SameLine();
    // ImGui hides what follows ## but counts it in the id: a type Door at index 2 reads Door and
    // has the id Door##2.
    const std::string title = std::string(component.typeName()) + "##" + std::to_string(index);
    if (!ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) return;
    const engine::TypeInfo* type = component.type();
    // drawMethods dereferences the type unchecked, so a component without one must leave here.
    if (!type) {
        ImGui::TextDisabled("a component of no registered type: nothing to show");
        return;
    }
    if (!type->fields.empty() && ImGui::BeginTable("##fields", 2, kTable)) {
        columns();
        for (const engine::FieldInfo& f : type->fields) {
            ImGui::PushID(f.name.c_str());
            if (f.size) {
                // An array, element by element.
                ImGui::TableNextRow();
                ImGui::TableSetColumnIndex(0);
                const bool open = ImGui::TreeNodeEx(f.name.c_str(), ImGuiTreeNodeFlags_SpanFullWidth);
                ImGui::TableSetColumnIndex(1);
                const std::size_t size = f.size(component);
                ImGui::TextDisabled("%zu elements", size);
                if (open) {
                    for (std::size_t i = 0; i < size; ++i) {
                        const std::string label = "[" + std::to_string(i) + "]";
                        row(label.c_str());
                        FieldValue value = FieldValue::read(f, component, i);
                        if (drawValue(label.c_str(), value)) setField(edits, component, f, i, value);
                    }
                    ImGui::TreePop();
                }
            } else {
                row(f.name.c_str());
                FieldValue value = FieldValue::read(f, component);
                if (drawValue("##value", value)) setField(edits, component, f, std::nullopt, value);
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    drawMethods(edits, component);
}

void ObjectPanel::drawMethods(ObjectEdits& edits, engine::Component& component) {
    const engine::TypeInfo& type = *component.type();
    for (const engine::MethodInfo& m : type.methods) {
        if (!m.byName) continue;
        ImGui::PushID(m.name.c_str());
        std::string* arg = nullptr;
        if (m.takesString) {
            // The map makes an empty string on first use and never moves its entries, so the
            // pointer holds through the call below. Components of the same type share the text,
            // the key being like Door.Open.
            arg = &arguments_[type.name + "." + m.name];
            ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.45f);
            ImGui::InputTextWithHint("##arg", "argument", arg);
            ImGui::SameLine();
        }
        if (ImGui::Button(m.name.c_str())) edits.call(component, m.name, arg);
        ImGui::PopID();
    }
}

// Writes the edited value back as text, and clears the old message once that succeeds. The
// exception is stopped here because it would otherwise leave the callers' ImGui tables and ids
// unclosed.
void ObjectPanel::setField(ObjectEdits& edits, engine::Component& component, const engine::FieldInfo& field,
                           std::optional<std::size_t> element, const FieldValue& value) {
    try {
        edits.setField(component, field, element, value.toText());
        problem_.clear();
    } catch (const std::exception& e) {
        problem_ = e.what();
    }
}

// text arrives as the field's current value on each draw, so the typing is held in edited_, with
// editing_ naming the widget it belongs to. With a field at red and blue being typed, text is red
// on every draw until Enter or loss of focus; then it becomes blue and the result is true.
bool ObjectPanel::editText(const char* id, std::string& text) {
    const ImGuiID key = ImGui::GetID(id);
    std::string& buffer = editing_ == key ? edited_ : text;
    const bool enter = ImGui::InputText(id, &buffer, ImGuiInputTextFlags_EnterReturnsTrue);
    // On the draw that activates the widget the input still ran on text; the buffer is seeded here
    // and takes over from the next draw.
    if (ImGui::IsItemActivated()) {
        editing_ = key;
        edited_ = text;
    }
    if (enter || ImGui::IsItemDeactivatedAfterEdit()) {
        if (editing_ == key) text = edited_;
        editing_ = 0;
        return true;
    }
    // Let go without an edit: the buffer is released and nothing is written.
    if (ImGui::IsItemDeactivated()) editing_ = 0;
    return false;
}

bool ObjectPanel::drawValue(const char* id, FieldValue& v) {
    switch (v.widget) {
        case FieldValue::Widget::Number:
            return ImGui::DragScalarN(id, ImGuiDataType_Float, v.numbers.data(), v.count, 0.01f, nullptr,
                                      nullptr, "%.4g");
        case FieldValue::Widget::Colour:
            return ImGui::ColorEdit3(id, v.numbers.data(), ImGuiColorEditFlags_Float);
        case FieldValue::Widget::Integer:
            return ImGui::DragScalar(id, ImGuiDataType_S64, &v.integer, 0.2f, &v.minimum, &v.maximum);
        case FieldValue::Widget::Toggle:
            return ImGui::Checkbox(id, &v.flag);
        case FieldValue::Widget::Choice: {
            bool changed = false;
            const char* shown =
                v.choice < static_cast<int>(v.choices.size()) ? v.choices[v.choice].c_str() : "";
            if (ImGui::BeginCombo(id, shown)) {
                for (int i = 0; i < static_cast<int>(v.choices.size()); ++i) {
                    // Choosing the name already set is no change, so no edit is sent for it.
                    if (ImGui::Selectable(v.choices[i].c_str(), i == v.choice) && i != v.choice) {
                        v.choice = i;
                        changed = true;
                    }
                }
                ImGui::EndCombo();
            }
            return changed;
        }
        case FieldValue::Widget::MaybeText: {
            // Unticked, no string at all; ticked, the text (empty or not).
            bool changed = ImGui::Checkbox("##present", &v.present);
            ImGui::SameLine();
            ImGui::SetNextItemWidth(-FLT_MIN);
            if (!v.present) ImGui::BeginDisabled();
            // With |= editText runs even when the tick has just changed; || would leave the text
            // undrawn for that frame.
            changed |= editText(id, v.text);
            if (!v.present) ImGui::EndDisabled();
            return changed;
        }
        case FieldValue::Widget::Text:
        case FieldValue::Widget::Words:
        case FieldValue::Widget::Reference:
            return editText(id, v.text);
        case FieldValue::Widget::Fixed:
            ImGui::TextDisabled("%s", v.text.c_str());
            return false;
    }
    return false;
}

}  // namespace app
