#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/JsonValue.h"
#include "base/Math.h"
#include "engine/ui/Input.h"

/// A play script, read into commands before anything runs, so that a typing mistake on line 40 is reported before
/// the game has played 39 lines. One command a line; `#` starts a comment outside quotes; a quoted text may hold
/// `\"` and `\\`. A TARGET is a visible "text" (a part of it is enough), an object's name, or names and a last part
/// joined by `/` (`Settings/Close`, `Shop/"Buy"`) that narrow it to something under those objects, in that order.
namespace ostras::playtest {

/// What a command points at: the last part is a name or a text, and those before it name objects above it.
struct Target {
    std::vector<std::string> ancestors;
    std::string last;
    /// The last part was quoted: a text shown, which contains it, rather than an object's name.
    bool text = false;

    /// As a script writes it.
    std::string Describe() const;
};

enum class CommandKind {
    Tap,
    Hold,
    Type,
    Key,
    /// A finger on the movement stick, held until the next `stick`; `stick 0 0` lifts it.
    Stick,
    Wait,
    Away,
    Until,
    UntilScene,
    Expect,
    ExpectNo,
    ExpectLog,
    /// An effect, a body or anything else in the world (not the interface), by its object's name.
    UntilWorld,
    ExpectWorld,
    ExpectNoWorld,
    Quit,
    Launch,
    Look,
    PrintUi,
    Scene,
    Record,
    Network,
    Operator,
    Device,
    ExpectRecord,
    KeepRecord,
    PrintRecord,
};

/// What `network` does to the way between the game and its server.
enum class NetworkChange {
    Up,
    Down,
    /// The server handles the next request to a path, but its reply never reaches the game.
    Lose,
};

/// How `expect record` compares the record's value with the script's.
enum class Comparison { Equal, Less, Greater };

/// The operator's subcommands, as the server's program has them.
enum class OperatorAction { Maintenance, MinVersion, Announce, Ban, Unban, Mail, Pack };

/// An `operator` line: `maintenance on|off [--message TEXT] [--ends-at TIME]`, `min-version VERSION|off`,
/// `announce TEXT`, `ban UID [--reason TEXT]`, `unban UID`, `mail UID ITEM COUNT` or `pack UID PACK`, where the UID
/// `me` stands for the player's.
struct OperatorOrder {
    OperatorAction action = OperatorAction::Announce;
    /// "on" or "off", the version, the announcement, or the player code.
    std::string argument;
    /// Maintenance's message, or the ban's reason.
    std::string message;
    /// When maintenance is expected to end, ISO 8601.
    std::string endsAt;
    /// What a mail attaches, and how many; the crystal pack recorded.
    std::string itemId;
    int64_t count = 0;
};

/// A `device sign-in EMAIL PASSWORD` line: a second device signs in to that account and takes it over.
struct DeviceOrder {
    std::string email;
    std::string password;
};

/// The player code that `me` stands for in a play script.
inline constexpr std::string_view ME = "me";

struct Command {
    CommandKind kind = CommandKind::Wait;
    /// Counting from 1.
    int line = 0;
    /// The line without its comment, for messages.
    std::string written;
    Target target;
    /// The text typed or looked for in the log, the world object's name, the scene's name, the picture's name, the
    /// record's file, the path a reply is lost on, or the dotted path into the record.
    std::string text;
    /// Of waiting, holding, being away, or how much later `launch after` starts the game.
    double seconds = 0.0;
    Key key = Key::None;
    /// Of `stick`: right and up, each -1..1.
    Vec2 stick{0.0f, 0.0f};
    NetworkChange network = NetworkChange::Up;
    OperatorOrder order;
    DeviceOrder device;
    Comparison comparison = Comparison::Equal;
    /// How many lines of the log `expect log` wants at least.
    double times = 1.0;
    /// What `expect record` compares with: a number, true, false, null or a text.
    json::Value value;
    /// `expect record PATH == kept`: the value that `keep record PATH` took, rather than `value`.
    bool kept = false;
    /// `expect record PATH == kept + N`: a whole number added to the kept one.
    std::optional<int64_t> keptPlus;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

struct Script {
    std::vector<Command> commands;
    /// Every bad line, in order; the script runs only when there is none.
    std::vector<ScriptError> errors;
};

/// "==", "<" or ">".
std::string_view NameOf(Comparison comparison);

/// How long `until` plays on by default before it fails.
inline constexpr double UNTIL_SECONDS = 30.0;
/// `launch after` is at most this much later: ten years.
inline constexpr double LONGEST_ABSENCE_HOURS = 87600.0;

Script ParseScript(std::string_view source);

/// A key by the name a script gives it ("Escape", "Enter", "W"), any case; Key::None when there is none.
Key KeyNamed(std::string_view name);
std::string_view NameOf(Key key);

} // namespace ostras::playtest
