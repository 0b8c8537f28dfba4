#include "app/App.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "app/AssetLocator.h"
#include "app/FrameBench.h"
#include "app/GameHost.h"
#include "app/PortraitNotice.h"
#include "app/ScratchDataFolder.h"
#include "app/ScreenSize.h"
#include "app/script/ScriptRunner.h"
#ifdef __EMSCRIPTEN__
#include "app/web/BrowserLoop.h"
#endif
#include "engine/core/ValueText.h"
#include "engine/io/DataFolder.h"
#include "engine/io/DataFolderLock.h"
#include "engine/platform/sdl/WindowError.h"
#include "engine/prefs/PrefsStore.h"

namespace app {

namespace {

// What the command line asks for, as given.
struct CommandLine {
    bool headless = false;
    std::string dataDir;
    std::string scene = "ToMenu";
    std::string script;
    std::string assets;
    std::string record;
    float dt = 1.0f / 60.0f;
    std::uint32_t seed = 1;
    std::string screen = "1280x720";
    int benchFrames = 0;
    bool tourFlag = false;
    bool gles = false;
    engine::WindowRenderer renderer = engine::WindowRenderer::Auto;
    engine::RenderSettings render;
    bool prefs = false;  // the `prefs` command
    std::string prefsDataDir;

    // Headless with nothing else to do, the game plays its tour.
    bool tour() const { return tourFlag || (headless && script.empty() && benchFrames == 0); }
};

// Reads `argv` into `line`; the exit status when the run ends there (help, version, a bad option).
std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& line) {
    CLI::App cli{"Kestrune 2: a third-person open-world town game", "kestrune2"};
    cli.set_version_flag("--version", std::string("kestrune2 ") + KS_VERSION);
    cli.add_flag("--headless", line.headless, "no window, no sound device: every service runs headless");
    cli.add_flag("--tour", line.tourFlag,
                 "play the scripted tour of every level, in the window (headless with --headless) and in a "
                 "fresh data folder");
    cli.add_option("--data-dir", line.dataDir, "the persistent data folder (created if missing)");
    cli.add_option("--scene", line.scene, "the first scene")->capture_default_str();
    cli.add_option("--script", line.script, "run this playtest script")->check(CLI::ExistingFile);
    cli.add_option("--record", line.record,
                   "write the run into this file as a playtest script that replays it (the input of every "
                   "frame, and the script's lines that change the game)");
    cli.add_option("--dt", line.dt, "the length of one frame in seconds")
        ->check([](const std::string& s) -> std::string {
            // strtof takes "nan" and "inf", which no comparison with 0 refuses.
            const auto v = engine::ValueText::parseFloat(s);
            if (v && std::isfinite(*v) && *v > 0) return {};
            return "'" + s + "' is not a frame length: expected a positive number of seconds, e.g. 0.02";
        })
        ->capture_default_str();
    cli.add_option("--seed", line.seed,
                   "the seed of everything random: a 32-bit unsigned number, 0 to 4294967295")
        ->capture_default_str();
    cli.add_option("--assets", line.assets, "the folder that holds the game's assets");
    cli.add_option("--screen", line.screen,
                   "the screen size WIDTHxHEIGHT: the window's, and that of headless captures")
        ->capture_default_str()
        ->check([](const std::string& s) { return ScreenSize::problem(s); });
    cli.add_option("--bench-frames", line.benchFrames,
                   "run this many frames of the first scene as fast as they go and report the frame rate")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--gles", line.gles, "draw through an OpenGL ES 3.0 context (as KESTRUNE2_GLES=1 does)");
    const std::map<std::string, engine::WindowRenderer> renderers{{"auto", engine::WindowRenderer::Auto},
                                                                  {"opengl", engine::WindowRenderer::OpenGl},
                                                                  {"cpu", engine::WindowRenderer::Cpu}};
    cli.add_option("--renderer", line.renderer,
                   "what draws the window: opengl, cpu (the game's own rasterizer), or auto (cpu where "
                   "OpenGL is itself a software rasterizer)")
        ->transform(CLI::CheckedTransformer(renderers, CLI::ignore_case))
        ->default_str("auto");
    cli.add_option(
           "--resolution-scale", line.render.resolutionScale,
           "the share of the window's pixels the 3D scene is drawn at (0.25 to 1; the UI is always sharp)")
        ->check(CLI::Range(0.25f, 1.0f))
        ->capture_default_str();
    cli.add_flag("--auto-resolution", line.render.autoResolution,
                 "lower and raise the 3D scale by itself to hold 120 frames a second");
    const std::map<std::string, engine::ShadowMode> shadowModes{{"off", engine::ShadowMode::Off},
                                                                {"blob", engine::ShadowMode::Blob},
                                                                {"map", engine::ShadowMode::Map}};
    cli.add_option("--shadows", line.render.shadows, "shadows under what stands and moves: off, blob or map")
        ->transform(CLI::CheckedTransformer(shadowModes, CLI::ignore_case))
        ->default_str("blob");
    auto* prefsCommand = cli.add_subcommand("prefs", "list every key and value of the preference store");
    prefsCommand->add_option("--data-dir", line.prefsDataDir, "the persistent data folder");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    line.prefs = bool(*prefsCommand);
    return std::nullopt;
}

// The whole text of a script file; nothing, with the reason printed, when it cannot be read.
std::optional<std::string> readScript(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "kestrune2: cannot read script '" << file.string() << "'\n";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the recording that --record asks for (none when `file` is empty); false, with the reason
// printed, when its file cannot be written.
bool startRecording(GameHost& host, const std::filesystem::path& file) {
    if (file.empty()) return true;
    try {
        host.recorder().start(file, "--record");
    } catch (const std::exception& e) {
        std::cerr << "kestrune2: cannot record the run: " << e.what() << "\n";
        return false;
    }
    return true;
}

// An option left out arrives as an empty string; nullopt tells DataFolder that no folder was
// named.
std::optional<std::filesystem::path> optionalPath(const std::string& s) {
    return s.empty() ? std::nullopt : std::optional<std::filesystem::path>(s);
}

// A run that ended with values of the preference store still unwritten has lost them: it says so and
// ends with this status, whatever else went right or wrong.
constexpr int kUnsavedStatus = 3;

int finish(GameHost& host, int status) {
    host.shutdown();
    const std::size_t unsaved = host.unsavedValues();
    if (unsaved == 0) return status;
    std::cerr << "kestrune2: " << unsaved
              << " value(s) of the preference store could not be written before the game ended (a full disk, "
                 "or a folder that cannot be written: see the log); they are lost\n";
    return kUnsavedStatus;
}

// Needs neither assets nor an engine: it opens the store in the data folder directly. An exception
// from the folder or the store becomes a message and status 2.
int listPrefs(const std::string& dataDir) {
    engine::Log log;
    try {
        const engine::DataFolder folder(optionalPath(dataDir));
        const engine::PrefsStore store(folder.path() / "prefs.sqlite", log);
        for (const auto& entry : store.entries()) {
            std::cout << entry.key << " = ";
            if (const auto* i = std::get_if<std::int32_t>(&entry.value))
                std::cout << *i << "\n";
            else
                std::cout << engine::ValueText::quoted(std::get<std::string>(entry.value)) << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "kestrune2: " << e.what() << "\n";
        return 2;
    }
    return 0;
}

// Finds the assets and refuses a tour given a script or a frame count of its own; false, with the
// reason printed, when the run cannot go on.
bool checkRequest(const CommandLine& line, RunOptions& options) {
    const auto assetsDir = AssetLocator::find(line.assets);
    if (!assetsDir) {
        std::cerr << "kestrune2: the game's assets were not found"
                  << (line.assets.empty() ? "" : " in '" + line.assets + "'") << " (give --assets DIR)\n";
        return false;
    }
    options.assetsDir = *assetsDir;
    if (line.tourFlag && (!line.script.empty() || line.benchFrames > 0)) {
        std::cerr << "kestrune2: --tour plays its own script; it takes no --script or --bench-frames\n";
        return false;
    }
    return true;
}

// The data folder the run plays in. The tour, and a script given no folder, collect money and buy
// things: they must not do that to a player's own game, so they play in a folder of their own
// (`scratch`, removed after the game). False, with the reason printed, when there is none.
bool chooseDataFolder(const CommandLine& line, RunOptions& options,
                      std::optional<ScratchDataFolder>& scratch) {
    try {
        if (line.tour() || (line.dataDir.empty() && !line.script.empty())) {
            scratch.emplace(line.tour() ? "kestrune2-tour-" : "kestrune2-script-");
            options.dataDir = scratch->path();
        } else {
            options.dataDir = engine::DataFolder(optionalPath(line.dataDir)).path();
        }
    } catch (const std::exception& e) {
        std::cerr << "kestrune2: " << e.what() << "\n";
        return false;
    }
    return true;
}

// Two games on one folder would each write over what the other earned: false, said, when another
// game holds the folder, so that this one does not start. A lock that cannot be taken is only
// warned of.
bool folderFree(const engine::DataFolderLock& lock, const std::filesystem::path& folder) {
    if (lock.state() == engine::DataFolderLock::State::InUse) {
        std::cerr << "kestrune2: another game is playing in the data folder " << folder.string()
                  << (lock.holder() > 0 ? " (process " + std::to_string(lock.holder()) + ")" : std::string())
                  << "; this one does not start, so that neither loses what the other earns. Close that game "
                     "first, or give another --data-dir\n";
        return false;
    }
    if (lock.state() == engine::DataFolderLock::State::Unavailable) {
        std::cerr << "kestrune2: cannot lock the data folder " << folder.string() << " (" << lock.problem()
                  << "): make sure no other game plays in it while this one does\n";
    }
    return true;
}

// The rest of the run's set-up from the command line; false, with the reason printed, for a
// recording that would write over its script or a portrait screen headless.
bool fillRunOptions(const CommandLine& line, RunOptions& options) {
    options.firstScene = line.scene;
    options.recordFile = line.record;
    // The recording is written from the start: over the script it records, it would lose it.
    std::error_code same;
    if (!line.record.empty() && !line.script.empty() &&
        std::filesystem::equivalent(line.script, line.record, same)) {
        std::cerr << "kestrune2: --record " << line.record << " would write over the script it records\n";
        return false;
    }
    options.dt = line.dt;
    options.seed = line.seed;
    options.headless = line.headless;
    // A person at the window gets the ads of play; a script or a measurement gets only its rules.
    options.scripted = line.headless || !line.script.empty() || line.benchFrames > 0 || line.tour();
    const ScreenSize size = *ScreenSize::parse(line.screen);
    // A window held upright shows the notice until it is turned; headless there is nothing to turn.
    if (line.headless && size.height > size.width) {
        std::cerr << "kestrune2: " << kPortraitNotice << " (the screen " << line.screen << " is portrait)\n";
        return false;
    }
    options.width = size.width;
    options.height = size.height;
    options.vsync = line.benchFrames == 0;
    options.gles = line.gles;
    options.renderer = line.renderer;
    options.render = line.render;
    return true;
}

// Plays the game as the command line asks: a frame-rate measurement, a script, or play by hand.
int play(const CommandLine& line, const RunOptions& options) {
    std::unique_ptr<GameHost> host;
    try {
        host = std::make_unique<GameHost>(options);
    } catch (const engine::WindowError& e) {
        std::cerr << "kestrune2: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        // The window opened but its drawing could not be set up (a shader the driver refuses).
        std::cerr << "kestrune2: the window cannot draw: " << e.what() << "\n";
        return 2;
    }
    if (!host->start()) {
        std::cerr << "kestrune2: the first scene '" << line.scene << "' could not be loaded (see the log)\n";
        return 2;
    }
    if (!startRecording(*host, options.recordFile)) return 2;
    try {
#ifdef __EMSCRIPTEN__
        // In the page each frame must go back to the browser to be drawn.
        if (line.benchFrames > 0) BrowserLoop::bench(*host.release(), line.benchFrames);
#endif
        if (line.benchFrames > 0) return finish(*host, FrameBench::run(*host, line.benchFrames, std::cout));
        if (!line.script.empty()) {
            const auto text = readScript(line.script);
            if (!text) return finish(*host, 2);
            ScriptRunner runner(*host, std::cout, std::cerr);
            return finish(*host, runner.runText(*text, line.script));
        }
        host->play();
        return finish(*host, 0);
    } catch (const WindowClosed&) {
        std::cerr << "kestrune2: the window was closed before the script ended\n";
        return finish(*host, 1);
    }
}

}  // namespace

int App::main(int argc, char** argv) {
    CommandLine line;
    if (const auto status = parseCommandLine(argc, argv, line)) return *status;
    if (line.prefs) return listPrefs(line.prefsDataDir.empty() ? line.dataDir : line.prefsDataDir);

    RunOptions options;
    if (!checkRequest(line, options)) return 2;
    std::optional<ScratchDataFolder> scratch;
    if (!chooseDataFolder(line, options, scratch)) return 2;
    const engine::DataFolderLock lock(options.dataDir);
    if (!folderFree(lock, options.dataDir) || !fillRunOptions(line, options)) return 2;

    if (line.tour()) return runTour(options);
    if (scratch)
        std::cerr << "kestrune2: no --data-dir: the script plays in a fresh data folder; your own game is "
                     "not touched\n";
    return play(line, options);
}

// Copies the script line by line and adds a "run" line after the chosen commands; the other lines
// keep their text and order. A last line without a newline gains one.
std::string App::lingering(const std::string& script, float seconds) {
    std::istringstream in(script);
    std::ostringstream out;
    const std::string wait = "run " + engine::ValueText::ofFloat(seconds) + "\n";
    for (std::string line; std::getline(in, line);) {
        out << line << "\n";
        // The word up to the first space, or the whole line when there is none. It must match
        // exactly: "scene Town" gets a wait, while an indented " scene Town" gives an empty word
        // and gets none.
        const std::string word = line.substr(0, line.find(' '));
        if (word == "place" || word == "scene" || word == "click") out << wait;
    }
    return out.str();
}

int App::runTour(const RunOptions& options) {
    try {
        std::cout << "tour: playing in a fresh data folder; your own game is not touched\n";
        GameHost host(options);
        if (!host.start()) {
            std::cerr << "kestrune2: the first scene '" << options.firstScene
                      << "' could not be loaded (see the log)\n";
            return 2;
        }
        if (!startRecording(host, options.recordFile)) return 2;
        const auto text = readScript(options.assetsDir / "tour.play");
        if (!text) return finish(host, 2);
        ScriptRunner runner(host, std::cout, std::cerr);
        // In the window a person watches: the tour stays a moment wherever it goes.
        return finish(host,
                      runner.runText(options.headless ? *text : lingering(*text, kTourLinger), "tour.play"));
    } catch (const engine::WindowError& e) {
        std::cerr << "kestrune2: " << e.what() << "\n";
        return 2;
    } catch (const WindowClosed&) {
        std::cerr << "kestrune2: the window was closed before the tour ended\n";
        return 1;
    }
}

}  // namespace app
