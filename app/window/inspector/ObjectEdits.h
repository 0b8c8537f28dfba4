#pragma once
// What the inspector changes in the running game. Each change is made as the script line that
// replays it makes it (a field through the same reflection as `set`, a move as `place`, a heading as
// `turn`, a method as `call`), and goes into the session's recording, when one is going, as that
// line; a change no line makes (a tilt, a scale, an object or component switched off) goes in as a
// comment that says what it was.

#include <cstddef>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Component;
class Engine;
class SceneObject;
struct FieldInfo;
}  // namespace engine

namespace app {

class Recorder;

class ObjectEdits {
  public:
    explicit ObjectEdits(engine::Engine& engine);

    // Sets `field` of `component` (element `element` of an array field) from text as `set` takes it;
    // throws std::runtime_error saying what is wrong with it.
    void setField(engine::Component& component, const engine::FieldInfo& field,
                  std::optional<std::size_t> element, const std::string& text);
    // The object's place and turn in the world, its scale against its parent's.
    void place(engine::SceneObject& object, glm::vec3 position);
    void turn(engine::SceneObject& object, glm::vec3 eulerDegrees);
    void scale(engine::SceneObject& object, glm::vec3 scale);
    void setActive(engine::SceneObject& object, bool active);
    void setEnabled(engine::Component& component, bool enabled);
    // Calls a public method by name, as a button wired to it does (with `arg` for a method that takes
    // a string); a method that fails logs its error and the game goes on.
    void call(engine::Component& component, const std::string& method, const std::string* arg);

  private:
    // The line's words where a name finds `object`; else a comment names what was changed.
    void note(const engine::SceneObject& object, std::vector<std::string> words, const std::string& rest);
    void remark(const std::string& text);

    engine::Engine& engine_;
    Recorder* recorder_;
};

}  // namespace app
