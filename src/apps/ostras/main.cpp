// ostras: the game, in a window.
//
//   ostras [--server URL] [--data DIR]
//
// Exits 0 when the player closes the window, and 1, with one line saying why, when there is no display, no GL or
// no fonts to draw with, or when a file of content/ cannot be read. Without a sound device it plays silent.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/audio/AudioOutput.h"
#include "engine/scene/Engine.h"
#include "engine/services/Device.h"
#include "host/audio/OpenAlDevice.h"
#include "host/services/DataFolder.h"
#include "host/services/MachineServices.h"
#include "host/window/GameWindow.h"
#include "scenes/Game.h"

namespace {

/// What the command line asks of this run.
struct Settings {
    /// The game server to play on. The game does not reach a server yet: it is kept for when it does.
    std::optional<std::string> server;
    std::optional<std::filesystem::path> data;
    /// Closes by itself after this many frames: for the tests that open the window without a player.
    int64_t frames = 0;
};

/// share/ beside the program's bin/, wherever it was started from.
std::filesystem::path ShareFolder(const char* argument) {
    std::error_code error;
    std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    if (error) program = std::filesystem::absolute(argument, error);
    return program.parent_path().parent_path() / "share";
}

} // namespace

int main(int argc, char** argv) {
    using namespace ostras;

    CLI::App app{
        "Vharic Ostras, a dark-fantasy action RPG. For now it opens on its title: the adventure itself, and "
        "the local server it will start when no --server is given, are still being built."};
    Settings settings;
    app.add_option("--server", settings.server,
                   "The game server to play on, an http or https address. Read and kept, but not yet used: this "
                   "version reaches no server")
        ->check(CLI::Validator(
            [](const std::string& url) { return IsWebAddress(url) ? std::string() : "not an http or https address"; },
            "URL"));
    app.add_option("--data", settings.data, "Where the game keeps its files; $XDG_DATA_HOME/vharic-ostras by default");
    // For tests only, so it is left out of the help.
    app.add_option("--frames", settings.frames)->check(CLI::NonNegativeNumber)->group("");
    CLI11_PARSE(app, argc, argv);

    const std::filesystem::path share = ShareFolder(argv[0]);
    if (auto failure = LaunchGame({.share = share, .services = MachineServices(ResolveDataFolder(settings.data))})) {
        fmt::print(stderr, "ostras: cannot start: {}\n", *failure);
        Engine::Shutdown();
        return 1;
    }
    auto window = GameWindow::Open(share);
    if (!window) {
        fmt::print(stderr, "ostras: cannot open a window: {}\n", window.error);
        Engine::Shutdown();
        return 1;
    }
    // Without a sound device the game plays on, silent, after a line in the log.
    AudioOutput::Launch(OpenAlDevice::Open());
    (*window)->Run(QUIT_GRACE_SECONDS, settings.frames);
    Engine::Shutdown();
    return 0;
}
