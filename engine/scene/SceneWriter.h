#pragma once
// Writes live objects back into the scene format that SceneLoader reads (docs/scenes.md): each
// object whole, with what its templates gave written out (no "template" keys), and of each object
// and component only what differs from a fresh one, field by field through the reflection tables.
// A reference names its object by the shortest name that the loader finds it by in the file; one to
// an object the file does not hold (nor the objects kept across loads) is written as none, and said.

#include <string>
#include <vector>

namespace engine {

class SceneObject;

class SceneWriter {
  public:
    struct Result {
        std::string text;
        // References written as none because their object is not in the file, one line each.
        std::vector<std::string> dropped;
    };

    // The file that builds `objects`, in the order given. An object whose parent is among them is
    // written among its parent's children (in their order), else at the top level where it stands
    // in the world. Throws FieldError naming the object and field of a value that a file cannot
    // hold (a number that is not finite).
    static Result write(const std::vector<const SceneObject*>& objects);
};

}  // namespace engine
