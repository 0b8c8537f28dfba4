#pragma once
// A loaded scene: its name, its place in load order, and whether it is the keep-across-loads scene.

#include <cstdint>
#include <string>

namespace engine {

class Scene {
  public:
    Scene(std::string name, std::uint32_t handle, bool persistent)
        : name_(std::move(name)), handle_(handle), persistent_(persistent) {}

    const std::string& name() const { return name_; }
    std::uint32_t handle() const { return handle_; }
    // The scene that holds the objects kept across scene loads; not a scene of the build.
    bool persistent() const { return persistent_; }

  private:
    std::string name_;
    std::uint32_t handle_;
    bool persistent_;
};

}  // namespace engine
