// Fuzz target for the scene loader: any text, given as a scene file, is either refused whole with
// one logged error (the scene that was playing stays, nothing of the file is left) or loads and
// runs a few frames, in a headless engine with every component type of the engine and the game,
// and the shared templates of assets/prefabs. Never a crash, a leak, undefined behaviour or an
// escaped exception.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime/Engine.h"
#include "game/registry.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own for the run: scenes/ with the input beside a known good scene, and a link to
// the game's prefabs.
const fs::path& assets() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "ks-scene-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        const fs::path d = pattern;
        fs::create_directories(d / "scenes");
        fs::create_symlink(fs::path(KS_SOURCE_DIR) / "assets" / "prefabs", d / "prefabs");
        std::ofstream(d / "scenes" / "Base.json")
            << R"({"objects": [{"name": "BaseMarker", "keep": false}]})";
        return d;
    }();
    return dir;
}

void check(bool ok) {
    if (!ok) std::abort();
}

constexpr float kFrame = 1.0f / 60.0f;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = assets();
    {
        std::ofstream out(dir / "scenes" / "Input.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // A fresh engine for each input, as each test makes one: nothing of one input reaches the next.
    engine::EngineConfig config;
    config.assetsDir = dir;
    config.dataDir = dir / "data";
    config.echoLog = false;
    engine::Engine e(config);
    game::registerTypes(e.types());
    check(e.scenes().loadNow("Base"));
    e.runFrame(kFrame);
    const std::size_t linesBefore = e.log().lines().size();

    // As a portal asks: a single load, taking effect in the next frame.
    e.scenes().load("Input");
    e.runFrame(kFrame);
    if (e.scenes().activeSceneName() != "Input") {
        // Refused: an error logged, and the scene that was playing is still there.
        check(e.scenes().activeSceneName() == "Base");
        check(e.world().findObject("BaseMarker") != nullptr);
        check(e.log().lines().size() > linesBefore);
        return 0;
    }
    for (int i = 0; i < 3; ++i) e.runFrame(kFrame);
    e.shutdown();
    fs::remove_all(dir / "data");
    return 0;
}
