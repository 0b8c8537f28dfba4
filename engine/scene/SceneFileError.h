#pragma once
// A scene file that cannot be loaded: names the file, the object and the field at fault.

#include <stdexcept>
#include <string>

namespace engine {

class SceneFileError : public std::runtime_error {
  public:
    SceneFileError(const std::string& file, const std::string& object, const std::string& field,
                   const std::string& reason)
        : std::runtime_error(compose(file, object, field, reason)) {}

  private:
    static std::string compose(const std::string& file, const std::string& object, const std::string& field,
                               const std::string& reason) {
        std::string s = file;
        if (!object.empty()) s += ": object '" + object + "'";
        if (!field.empty()) s += ": " + field;
        return s + ": " + reason;
    }
};

}  // namespace engine
