#pragma once
// The inspector's panel of the chosen object: its active flag, tag and layer; its place, turn and
// scale; and each component with its enabled flag, every reflected field in a widget of its kind
// (numbers, colours, names from their list, texts, objects by name, arrays element by element) and
// its public methods as buttons. What is changed goes through ObjectEdits.

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include <imgui.h>

namespace engine {
class Component;
class Engine;
class SceneObject;
struct FieldInfo;
}  // namespace engine

namespace app {

class FieldValue;
class ObjectEdits;

class ObjectPanel {
  public:
    void draw(engine::Engine& engine, engine::SceneObject& object);
    // What the last edit that could not be made said (a name that finds no object), or empty.
    const std::string& problem() const { return problem_; }

  private:
    void drawTransform(ObjectEdits& edits, engine::SceneObject& object);
    void drawComponent(ObjectEdits& edits, engine::Component& component, int index);
    // One field (or element) in the row being built; true when it was changed, into `value`.
    bool drawValue(const char* id, FieldValue& value);
    void drawMethods(ObjectEdits& edits, engine::Component& component);
    void setField(ObjectEdits& edits, engine::Component& component, const engine::FieldInfo& field,
                  std::optional<std::size_t> element, const FieldValue& value);
    // A text edited in place: kept while its widget is active, handed on when let go or on Enter.
    bool editText(const char* id, std::string& text);

    std::string problem_;
    ImGuiID editing_ = 0;
    std::string edited_;
    // The string each method that takes one is called with, by "Type.Method".
    std::map<std::string, std::string> arguments_;
};

}  // namespace app
