// ostras: the game, in a window.
//
//   ostras [--server URL] [--data DIR]
//
// Without --server the game starts the local server inside itself, on a free loopback port, with its files in
// DIR/server, and talks to it over HTTP like to any other. Exits 0 when the player closes the window, and 1, with
// one line saying why, when another game is using the data folder, when the local server cannot start, when a file
// of content/ cannot be read, or when there is no display, no GL or no fonts to draw with. Without a sound device it
// plays silent.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/audio/AudioOutput.h"
#include "engine/scene/Engine.h"
#include "engine/services/Device.h"
#include "game/liveops/MailGifts.h"
#include "game/liveops/NewcomerCheckinSystem.h"
#include "host/audio/OpenAlDevice.h"
#include "host/services/DataFolder.h"
#include "host/services/MachineServices.h"
#include "host/window/GameWindow.h"
#include "scenes/Game.h"
#include "server/Server.h"
#include "server/store/FolderLock.h"

namespace {

/// What the command line asks of this run.
struct Settings {
    /// The game server to play on; without one, the game starts its own.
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

int Fail(std::string_view message) {
    fmt::print(stderr, "ostras: {}\n", message);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    using namespace ostras;

    CLI::App app{
        "Vharic Ostras, a dark-fantasy action RPG. Without --server it plays on a server of its own, "
        "started inside the game with its files in the data folder."};
    Settings settings;
    app.add_option("--server", settings.server,
                   "The game server to play on, an http or https address; plain http only on this machine")
        ->check(CLI::Validator(
            [](const std::string& url) { return IsWebAddress(url) ? std::string() : "not an http or https address"; },
            "URL"));
    app.add_option("--data", settings.data, "Where the game keeps its files; $XDG_DATA_HOME/vharic-ostras by default");
    // For tests only, so it is left out of the help.
    app.add_option("--frames", settings.frames)->check(CLI::NonNegativeNumber)->group("");
    CLI11_PARSE(app, argc, argv);

    // One game a data folder: a second would write over the first one's preferences, sign-in and server.
    const std::filesystem::path data = ResolveDataFolder(settings.data);
    std::error_code madeError;
    if (!std::filesystem::exists(data, madeError)) {
        // The player's sign-in is kept here: a new folder is its owner's alone.
        std::filesystem::create_directories(data, madeError);
        if (!madeError) std::filesystem::permissions(data, std::filesystem::perms::owner_all, madeError);
    }
    if (madeError) return Fail(fmt::format("cannot make the data folder {}: {}", data.string(), madeError.message()));
    Result<server::FolderLock> lock = server::FolderLock::Take(data / "game.lock", "game");
    if (!lock) return Fail(lock.error);

    // The local server outlives the game's HTTP client, which Engine::Shutdown closes: a connection kept alive
    // would hold the server's stop for seconds.
    std::unique_ptr<server::Server> localServer;
    std::string address;
    if (settings.server) {
        address = *settings.server;
        while (address.ends_with('/')) address.pop_back();
    } else {
        // The server pays and sells by the content the game plays with.
        Result<ServerTables> tables = ServerTablesOfContent(ShareFolder(argv[0]) / "content");
        if (!tables) return Fail("cannot start: " + tables.error);
        Result<std::unique_ptr<server::Server>> opened =
            server::Server::Open({.dataFolder = data / "server", .tables = *std::move(tables)});
        if (!opened) return Fail("cannot start the local server: " + opened.error);
        localServer = *std::move(opened);
        Result<std::string> url = localServer->Listen({.host = "127.0.0.1", .port = 0});
        if (!url) return Fail("cannot start the local server: " + url.error);
        address = *url;
    }

    const std::filesystem::path share = ShareFolder(argv[0]);
    if (auto failure = LaunchGame(
            {.share = share, .services = MachineServices(data), .dataFolder = data, .serverAddress = address})) {
        Engine::Shutdown();
        return Fail("cannot start: " + *failure);
    }
    auto window = GameWindow::Open(share);
    if (!window) {
        Engine::Shutdown();
        return Fail("cannot open a window: " + window.error);
    }
    // Without a sound device the game plays on, silent, after a line in the log.
    AudioOutput::Launch(OpenAlDevice::Open());
    (*window)->Run(QUIT_GRACE_SECONDS, settings.frames);
    Engine::Shutdown();
    localServer.reset();
    return 0;
}
