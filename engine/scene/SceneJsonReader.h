#pragma once
// Parses the JSON text of a scene file with a bound on nesting, and names where in the file it
// fails (the object and field reached so far), for a syntax error and for a number too large for
// any type alike.

#include <cstddef>
#include <string>

#include "engine/core/FieldTraits.h"

namespace engine {

class SceneJsonReader {
  public:
    // Throws SceneFileError naming `fileName`, the object and the field at fault.
    static Json parse(const std::string& text, const std::string& fileName, std::size_t maxNesting);
};

}  // namespace engine
