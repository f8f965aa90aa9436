#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "engine/services/Services.h"
#include "rules/frame/ServerTables.h"
#include "rules/liveops/TutorialRewards.h"

/// The game as a whole, started the one way: the window's main and the play-test runner both call LaunchGame, so a
/// script plays exactly the game a player gets. A launch installs the services it is given (the machine's, or a
/// stepped clock and a seed), puts the deployment's settings in force with the server it was given, names the data
/// folder, reads everything of content/ (figures, clips and controllers, effects, sounds and music, the item
/// catalogue), joins the interface to the engine's frame and registers every scene of the game, each with its sound;
/// Engine::Shutdown undoes it all, and the next launch starts afresh in the same process. Whether a sound device hears
/// it is the main's business: without one the game plays the same, silent.
namespace ostras {

struct GameSetup {
    /// The folder the program reads from: icons/ and content/ (share/ beside the program's bin/).
    std::filesystem::path share;
    ServiceSet services;
    /// Where the game keeps its files, such as the sign-in it remembers; none keeps them in memory while it runs.
    std::filesystem::path dataFolder;
    /// The game server's origin, such as "http://127.0.0.1:40312", without a trailing slash: the local server the
    /// main started, the one named on its command line, or the runner's own. It stands for the settings' base
    /// address while the launch runs; empty leaves that as content/settings.json has it.
    std::string serverAddress;
};

/// Closing, the game goes on running its routines for at most this long, so that a last request gets out.
inline constexpr double QUIT_GRACE_SECONDS = 5.0;

/// Reads the figures, clips and controllers, the effects, the sounds and the item catalogue of `content`, in that
/// order; the first fault, "FILE: where: what", when a file is bad. The game's share/content is Content::Root() for
/// the programs.
[[nodiscard]] std::optional<std::string> LoadContent(const std::filesystem::path& content);

/// Everything the game server pays and sells by, from `content`: the stage bosses and idle rates of its chapters,
/// the tutorial's pay, the daily mail, the check-in's calendar, the pantheon's tower, the dungeons and the shop. The
/// content is read once for all of them; a fault is said as LoadContent says it.
[[nodiscard]] Result<ServerTables> ServerTablesOfContent(const std::filesystem::path& content);

/// What each tutorial quest pays, from content/liveops/tutorial.json under `content`, for the server to pay by; a
/// fault is said as "liveops/tutorial.json: where: what".
[[nodiscard]] Result<TutorialRewardTable> TutorialRewardsOfContent(const std::filesystem::path& content);

/// The sounds and music the game asks for by name, so that a test can see that content/ has them all.
std::vector<std::string_view> SoundsTheGameNames();

/// Why the game cannot start, in one line that names the file at fault; none when it has launched. After a failure
/// the caller shuts the engine down.
[[nodiscard]] std::optional<std::string> LaunchGame(GameSetup setup);

} // namespace ostras
