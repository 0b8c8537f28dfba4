// Fuzz target for the whole Continue path: each input is written as the save file of the game's
// data folder, and a Continue button of the running game reads it (SaveSystem::Load) and, when
// the file is accepted, loads the town, whose orbit camera puts the player at the saved point,
// and the physics steps with the player there. The game runs headless with its registry and the
// shipped assets; one engine serves many inputs (the run rate would drop a hundredfold if each
// input built one), and what an input changes is set back before the next.
//
// A finding is a crash, a sanitizer report or an abort for a broken promise: a refused file
// changed a field or loaded a scene; an accepted file differs from what the codec accepts, or
// did not put the player at the loaded point (or, for a point with no ground under it, on the
// ground at the town's start, which the log says).

#include <fmt/format.h>
#include <stdlib.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/GameHost.h"
#include "engine/core/Ref.h"
#include "engine/core/Log.h"
#include "engine/io/IoError.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Engine.h"
#include "game/state/PlayerDataCodec.h"
#include "game/state/SaveGame.h"
#include "game/state/SaveSystem.h"

namespace {

// A fresh engine now and then: the log keeps every line, so it would grow without end.
constexpr int kRunsPerEngine = 20000;
// Frames a single-mode load may take before the town is running.
constexpr int kFramesToLoad = 10;
// Frames the physics steps with the player at the loaded point.
constexpr int kFramesInTown = 2;
// How far the first frames may move the player from the point (gravity, a push out of a wall).
constexpr float kMaxDrift = 5.0f;

// What an input starts from; no accepted file gives these values by chance.
constexpr glm::vec3 kStartPos{-3.5f, 7.25f, 11.0f};
constexpr float kStartRot = 123.5f;
const char* const kStartLevel = "FuzzLevel";

[[noreturn]] void broken(const std::string& what) {
    std::fprintf(stderr, "continue_fuzz: %s\n", what.c_str());
    std::abort();
}

bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

class Harness {
  public:
    Harness() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ks-continue-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) broken("mkdtemp failed");
        dataDir_ = pattern;
        dataDirAtExit() = dataDir_;
        std::atexit(removeDataDir);
        options_.assetsDir = std::filesystem::path(KS_SOURCE_DIR) / "assets";
        options_.dataDir = dataDir_;
        options_.echoLog = false;
        options_.headless = true;
        options_.scripted = true;
    }
    // The harness lives until the process ends; its data folder goes with it.
    static void removeDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(dataDirAtExit(), ignored);
    }

    void run(const std::uint8_t* data, std::size_t size) {
        if (!host_ || runs_ % kRunsPerEngine == 0) startEngine();
        ++runs_;
        game::SaveSystem& save = saveSystem();
        save.pos = kStartPos;
        save.rot = kStartRot;
        save.saved = false;
        save.level = kStartLevel;
        {
            std::ofstream out(dataDir_ / "playerInfo.dat", std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
            if (!out) broken("cannot write the save file");
        }
        std::optional<game::PlayerData> expected;
        try {
            expected = game::PlayerDataCodec::decode({data, size});
        } catch (const engine::IoError&) {
        }

        const std::string sceneBefore = engine().scenes().activeSceneName();
        engine().log().takeNew();
        continueButton().Continue();

        if (!expected) {
            if (!sameBits(save.pos.x, kStartPos.x) || !sameBits(save.pos.y, kStartPos.y) ||
                !sameBits(save.pos.z, kStartPos.z) || !sameBits(save.rot, kStartRot) || save.saved ||
                save.level != kStartLevel) {
                broken("a refused file changed the save system");
            }
            // A load begins at once and ends in a later frame; none may have begun.
            if (engine().scenes().busy() || engine().scenes().activeSceneName() != sceneBefore) {
                broken("a refused file began a scene load");
            }
            return;
        }

        const glm::vec3 point = expected->l && *expected->l == "xxHome"
                                    ? glm::vec3{841.2722f, 1.210763f, 170.8203f}
                                    : glm::vec3{expected->x + 2, expected->y, expected->z};
        if (!save.saved || save.pos != point || !sameBits(save.rot, expected->r) ||
            save.level != kStartLevel) {
            broken("an accepted file was not loaded as read");
        }
        for (int i = 0; engine().scenes().busy() || engine().scenes().activeSceneName() != "City"; ++i) {
            if (i == kFramesToLoad) broken("the town did not load");
            engine().runFrame(options_.dt);
        }
        for (int i = 0; i < kFramesInTown; ++i) engine().runFrame(options_.dt);
        engine::SceneObject* player = engine().world().findObject("Player");
        if (!player) broken("the town has no player");
        const glm::vec3 at = player->transform().position();
        if (startedAtTownStart()) {
            if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z) ||
                !engine().physics().raycast(at + glm::vec3(0, 1, 0), {0, -1, 0}, 1 + kMaxDrift,
                                            {engine::kAllLayers}, false)) {
                broken(fmt::format("the loaded point ({}, {}, {}) has no ground, and the player at the "
                                   "town's start ({}, {}, {}) has none either",
                                   point.x, point.y, point.z, at.x, at.y, at.z));
            }
            return;
        }
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z) ||
            std::fabs(at.x - point.x) > kMaxDrift || std::fabs(at.y - point.y) > kMaxDrift ||
            std::fabs(at.z - point.z) > kMaxDrift) {
            broken(fmt::format("the player is at ({}, {}, {}), not at the loaded point ({}, {}, {})", at.x,
                               at.y, at.z, point.x, point.y, point.z));
        }
    }

  private:
    static std::filesystem::path& dataDirAtExit() {
        static std::filesystem::path path;
        return path;
    }
    engine::Engine& engine() { return host_->engine(); }

    // A saved point with no ground under it starts the player at the town's start, and says so.
    bool startedAtTownStart() {
        for (const auto& line : engine().log().takeNew()) {
            if (line.text.find("has no ground under it") != std::string::npos) return true;
        }
        return false;
    }

    void startEngine() {
        host_ = std::make_unique<app::GameHost>(options_);
        if (!host_->start("ToMenu")) broken("the menu did not load");
        host_->frame();
    }

    game::SaveSystem& saveSystem() {
        game::SaveSystem* save = game::SaveSystem::instance.get();
        if (!save) broken("no save system");
        return *save;
    }

    // The menu's Continue button, or the pause canvas's in the town: both go through SaveGame.
    // Looked up again only when a scene load took the last one away.
    game::SaveGame& continueButton() {
        if (!button_) {
            const auto buttons = engine().world().findAll<game::SaveGame>();
            if (buttons.empty()) broken("no SaveGame in " + engine().scenes().activeSceneName());
            button_ = buttons.front();
        }
        return *button_;
    }

    std::filesystem::path dataDir_;
    app::RunOptions options_;
    std::unique_ptr<app::GameHost> host_;
    engine::Ref<game::SaveGame> button_;
    long runs_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on first use and never destroyed: the engine outlives every input.
    static Harness* harness = new Harness;
    harness->run(data, size);
    return 0;
}
