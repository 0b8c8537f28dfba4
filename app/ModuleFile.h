#pragma once
// A shared library of the game's own (the window module, the drawing module), loaded for good, and
// where it lies: in the build tree for an executable of the build, in the library folder beside an
// installed one.

#include <filesystem>

namespace app {

class ModuleFile {
  public:
    // `built`: the module's path in the build tree; `installed`: its path from an installed
    // executable's folder. Empty when the executable's own folder is unknown.
    static std::filesystem::path find(const std::filesystem::path& built,
                                      const std::filesystem::path& installed);

    // Loads the module at `path`, with every symbol resolved now, so that a module that does not fit
    // this executable fails here, not at some later call. It stays loaded for the rest of the process:
    // the OpenGL drivers a module may bring in do not unload cleanly, and loading it again only counts
    // up. Throws std::runtime_error saying why it cannot be loaded.
    explicit ModuleFile(const std::filesystem::path& path);

    // The entry point `name`; throws std::runtime_error when the module has none.
    void* entry(const char* name) const;

  private:
    std::filesystem::path path_;
    void* handle_ = nullptr;
};

}  // namespace app
