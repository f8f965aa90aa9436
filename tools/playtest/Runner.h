#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/services/Preferences.h"
#include "engine/services/Services.h"
#include "tools/playtest/PlayServer.h"
#include "tools/playtest/Screenshots.h"
#include "tools/playtest/Script.h"

/// Plays the real game from a script, without a window: it launches the game as the window's main does, steps it at
/// 60 frames per game second as fast as it can on a clock that starts on a fixed date, and works it only as a player
/// could, with fingers through the real hit test and keys. The game plays on the real server, fresh for each run and
/// called in this process on the same clock and seed (PlayServer), so the same script and seed give the same run.
/// Between launches the date goes on, and the device keeps its preferences, as for a player. It stops at the first
/// command that fails, or at the first error line in the log that no `expect log` of the script names, and says where
/// and what was on screen.
namespace ostras::playtest {

struct RunOptions {
    /// The folder the game reads from: icons/ and content/.
    std::filesystem::path share;
    /// Seeds the game's random numbers at each launch.
    uint64_t seed = ServiceSet::DEFAULT_SEED;
    /// Where `look NAME` writes NAME.png; none when empty.
    std::filesystem::path shots;
    /// The screen the game plays on, in pixels: the phone held sideways unless a run asks for a wider one.
    Vec2 screen{1280.0f, 720.0f};
    /// A script's `record FILE` is found from here: the script's folder.
    std::filesystem::path scriptFolder;
    /// Starts as a signed-in guest with this save record; none when empty. A script that names its own fails.
    std::filesystem::path record;
    /// Registers the scenes that only scripts load, after each launch.
    std::function<void()> registerTestScenes;
    /// Where `print ui` writes, and where warnings and errors of the log are echoed.
    std::ostream* out = nullptr;
    std::ostream* log = nullptr;
};

struct RunResult {
    bool passed = true;
    /// The failing command's line; 0 when it failed while launching.
    int line = 0;
    std::string command;
    std::string message;
    /// The scene, and the texts on screen when it failed.
    std::string screen;

    /// "NAME:LINE: MESSAGE", the command, and what was on screen.
    std::string Describe(std::string_view scriptName) const;
};

class Runner {
public:
    /// The game's frames are this long, in game seconds.
    static constexpr double STEP = 1.0 / 60.0;
    static constexpr int STEPS_PER_SECOND = 60;

    explicit Runner(RunOptions options);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    /// Runs a script that parsed without errors, from a fresh launch to a closed game.
    RunResult Run(const Script& script);

private:
    /// A failure's message; nothing when the command did what it says.
    using Outcome = std::optional<std::string>;

    Outcome Execute(const Command& command);
    Outcome Touch(const Command& command, long heldSteps);
    Outcome Type(const Command& command);
    Outcome PressKey(Key key, long heldSteps = 1);
    Outcome Stick(const Command& command);
    /// The game in the background for `steps` frames, as when the player switches to another app, and back.
    Outcome Away(long steps);
    Outcome Until(const Command& command);
    Outcome Expect(const Command& command);
    Outcome ExpectNo(const Command& command);
    Outcome ExpectLog(const Command& command);
    Outcome Look(const Command& command);
    Outcome LoadScene(const Command& command);
    Outcome Operate(const Command& command);
    Outcome ExpectRecord(const Command& command);
    Outcome KeepRecord(const Command& command);
    Outcome PrintRecord();
    /// The record as a save made now would hold it: the game's, with every live system written in, or, while the
    /// game holds none (closed, or nobody signed in), the one the server holds for `me`.
    Result<json::Value> Record();

    /// The server for the run, with the player of the record, if one is given.
    Outcome StartServer(const Script& script);
    /// UTC now, on the game's clock while it runs and on the date it closed at meanwhile.
    double Now() const;
    Outcome Launch();
    /// Closes the game as a player does: everything hears that it quits, routines get their grace, and the engine
    /// shuts down.
    void Close();
    /// Plays this many frames, stopping early at an unexpected error line or when the game closes itself.
    Outcome Play(long steps);
    Outcome Step();
    /// Moves the game's clock on by a frame.
    static void AdvanceClock();
    Outcome LoggedError();
    void Hear(const log::Line& line);

    RunOptions _options;
    std::unique_ptr<Screenshots> _shots;
    std::unique_ptr<PlayServer> _server;
    /// The device's preferences, kept from one launch to the next.
    Preferences::Values _preferences;
    bool _running = false;
    /// Launches so far: each seeds the game afresh, as a device's next start would, from the run's seed on.
    uint64_t _launches = 0;
    /// The line being run, and the one at which the game last closed.
    int _line = 0;
    int _quitAt = 0;
    /// The date goes on across a quit and a launch, as it does for a player.
    double _utc = SteppedClock::START;
    /// The control that the last touch went to.
    Ref<Component> _touched;
    /// Where the thumb of `stick` came down, while it stays on the stick.
    std::optional<Vec2> _stickCentre;
    std::vector<std::string> _expectedLogs;
    /// What `keep record` took, by path; it outlives a quit and a launch.
    std::map<std::string, json::Value> _kept;
    /// The log may be written from any thread.
    std::mutex _mutex;
    std::vector<log::Line> _lines;
    std::optional<std::string> _unexpectedError;
    log::Listener _listener{[this](const log::Line& line) { Hear(line); }};
};

/// Frames in so many game seconds, to the nearest.
long StepsIn(double seconds);

} // namespace ostras::playtest
