#pragma once
// What a run is started with: where the assets and the data folder are, and how it runs. A service
// of the run (read-only for components).

#include <cstdint>
#include <filesystem>

namespace engine {

struct EngineConfig {
    std::filesystem::path assetsDir;  // holds scenes/
    std::filesystem::path dataDir;    // the persistent data folder
    bool headless = true;
    std::uint32_t seed = 1;
    bool echoLog = true;  // log lines also to stderr
};

}  // namespace engine
