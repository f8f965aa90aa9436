#pragma once

#include <string>
#include <string_view>
#include <vector>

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
    Wait,
    Until,
    UntilScene,
    Expect,
    ExpectNo,
    ExpectLog,
    Quit,
    Launch,
    Look,
    PrintUi,
    Scene,
};

struct Command {
    CommandKind kind = CommandKind::Wait;
    /// Counting from 1.
    int line = 0;
    /// The line without its comment, for messages.
    std::string written;
    Target target;
    /// The text typed or looked for in the log, the scene's name, the picture's name.
    std::string text;
    double seconds = 0.0;
    Key key = Key::None;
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

/// How long `until` plays on by default before it fails.
inline constexpr double UNTIL_SECONDS = 30.0;

Script ParseScript(std::string_view source);

/// A key by the name a script gives it ("Escape", "Enter", "W"), any case; Key::None when there is none.
Key KeyNamed(std::string_view name);
std::string_view NameOf(Key key);

} // namespace ostras::playtest
