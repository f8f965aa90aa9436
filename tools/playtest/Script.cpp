/*
 * Turns the text of a playtest script into commands, or into error messages with their line
 * numbers. ParseScript cuts the source into lines, SplitWords cuts a line into words that remember
 * what was quoted, and a LineReader fills one Command from those words. The reader walks the words
 * with a single index: its Take methods each check and consume one word, and End refuses what is
 * left over. Failures are passed up as an optional message, and a line that fails adds no command
 * while the lines after it are still read. The describing functions at the end turn targets,
 * comparisons and keys back into text.
 */
#include "tools/playtest/Script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/Numbers.h"

namespace ostras::playtest {
namespace {

// Read in both directions, by KeyNamed and by NameOf, and listed in full when a script names an
// unknown key. The size is tied to Key::Count: too many entries do not compile, while too few
// leave pairs with an empty name at the end, so a new key needs its line here.
constexpr std::array<std::pair<Key, std::string_view>, static_cast<size_t>(Key::Count) - 1> KEY_NAMES{{
    {Key::W, "W"},
    {Key::A, "A"},
    {Key::S, "S"},
    {Key::D, "D"},
    {Key::C, "C"},
    {Key::V, "V"},
    {Key::X, "X"},
    {Key::Z, "Z"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Space, "Space"},
    {Key::LeftShift, "LeftShift"},
    {Key::RightShift, "RightShift"},
    {Key::LeftControl, "LeftControl"},
    {Key::RightControl, "RightControl"},
    {Key::Escape, "Escape"},
    {Key::Enter, "Enter"},
    {Key::Backspace, "Backspace"},
    {Key::Delete, "Delete"},
    {Key::Tab, "Tab"},
    {Key::Home, "Home"},
    {Key::End, "End"},
    {Key::Digit1, "1"},
    {Key::Digit2, "2"},
    {Key::Digit3, "3"},
    {Key::Digit4, "4"},
}};

// Folds the ASCII capitals alone and does not depend on the locale, so "leftshift" equals
// "LeftShift" while other bytes must match exactly.
bool SameLetters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::ranges::equal(a, b, {}, lower, lower);
}

/// A word of a line: plain characters and quoted parts, as they were written. `Shop/"Buy now"` is one word.
struct Word {
    // Whether a piece was quoted has to survive the splitting, because a quoted part is matched as
    // text and a plain one as a name or keyword.
    struct Piece {
        std::string text;
        bool quoted = false;
    };
    // Neighbouring plain characters share one piece, while each quoted part gets its own.
    // SplitWords stores no word without a piece: even "" gives one quoted piece with an empty
    // text.
    std::vector<Piece> pieces;

    // A mixed word such as Shop/"Buy now" has two pieces, so it is neither Plain nor Quoted, and
    // of the Take methods TakeTarget alone accepts it.
    bool Plain() const { return pieces.size() == 1 && !pieces[0].quoted; }
    bool Quoted() const { return pieces.size() == 1 && pieces[0].quoted; }
    // Quotes turn a keyword into ordinary text: expect "no" looks for the text no, while expect no
    // starts the negative form.
    bool Is(std::string_view keyword) const { return Plain() && pieces[0].text == keyword; }
    // Gives the first piece alone, so callers check Plain or Quoted first; on a mixed word the
    // rest would be lost.
    const std::string& Text() const { return pieces[0].text; }
};

// Carried in an optional throughout the parser, where an empty optional means that the step
// succeeded.
struct Failure {
    std::string message;
};

/// Splits a line into words, ending at a `#` outside quotes. Fails on a quote left open or an unknown escape.
std::optional<Failure> SplitWords(std::string_view line, std::vector<Word>& words, std::string& written) {
    // The caller hands in the same vector for each line, so the words of the line before must go.
    words.clear();
    Word word;
    bool inWord = false;
    size_t end = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // This is reached outside quotes alone, because the inner loop below consumes quoted
        // characters itself. A # also ends a word it touches: Play#1 leaves the word Play, which
        // is stored after the loop.
        if (c == '#') {
            end = i;
            break;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(std::move(word));
            // The word was just moved from, so it is set back to a known empty state before the
            // next one gathers pieces.
            word = {};
            inWord = false;
            continue;
        }
        inWord = true;
        if (c != '"') {
            // After a quoted piece a plain character must open a new piece, or it would be added
            // to the quoted text.
            if (word.pieces.empty() || word.pieces.back().quoted) word.pieces.push_back({});
            word.pieces.back().text += c;
            continue;
        }
        Word::Piece quoted{.quoted = true};
        // Runs on the same index as the outer loop and stops on the closing quote, which the outer
        // step then passes. The end of the line is tested before the character is read, so an open
        // quote fails instead of reading too far.
        for (++i;; ++i) {
            if (i == line.size()) return Failure{"a quote is left open"};
            if (line[i] == '"') break;
            if (line[i] == '\\') {
                if (i + 1 == line.size() || (line[i + 1] != '"' && line[i + 1] != '\\'))
                    return Failure{"a backslash in quotes escapes only \\\" and \\\\"};
                // Steps onto the escaped character, which is then added like any other: "a\"b"
                // gives a"b, and the escaped quote does not close the text.
                ++i;
            }
            quoted.text += line[i];
        }
        word.pieces.push_back(std::move(quoted));
    }
    if (inWord) words.push_back(std::move(word));
    // Keeps the line as the script had it, quotes included, but without its comment and outer
    // blanks. Cutting at the end found above leaves a # inside quotes in place. The carriage
    // return of a CRLF line goes with the trailing blanks.
    written = line.substr(0, end);
    while (!written.empty() && (written.back() == ' ' || written.back() == '\t' || written.back() == '\r'))
        written.pop_back();
    while (!written.empty() && (written.front() == ' ' || written.front() == '\t')) written.erase(0, 1);
    return std::nullopt;
}

/// Parses the words of one line.
class LineReader {
public:
    // Both arguments are held by reference and must outlive the reader. There must be at least one
    // word, since Read looks at the first without asking; ParseScript skips empty lines for this
    // reason.
    LineReader(const std::vector<Word>& words, Command& command) : _words(words), _command(command) {}

    std::optional<Failure> Read();

private:
    bool More() const { return _next < _words.size(); }
    const Word* Peek() const { return More() ? &_words[_next] : nullptr; }
    // Used to begin messages, and valid once Read has found the first word to be plain.
    const std::string& Verb() const { return _words[0].Text(); }

    std::optional<Failure> TakeTarget(std::string_view what);
    std::optional<Failure> TakeQuoted(std::string& into, std::string_view what);
    std::optional<Failure> TakeName(std::string& into, std::string_view what);
    /// A plain word or a quoted text, for what may hold spaces.
    std::optional<Failure> TakeWord(std::string& into, std::string_view what);
    std::optional<Failure> TakeSeconds(std::string_view what);
    std::optional<Failure> TakeAmount(double& into, std::string_view what, std::string_view unit);
    std::optional<Failure> TakeDeflection(float& into, std::string_view what);
    std::optional<Failure> End();

    std::optional<Failure> ReadLaunch();
    std::optional<Failure> ReadNetwork();
    std::optional<Failure> ReadOperator();
    std::optional<Failure> ReadRecordCheck();
    std::optional<Failure> ReadRecordKeep();

    const std::vector<Word>& _words;
    Command& _command;
    // Starts at 1 because word 0 is the command itself.
    size_t _next = 1;
};

// Builds the parts first and judges them afterwards. For Shop/"Buy now" the plain piece fills the
// first part with Shop, its slash opens a second, and the quoted piece fills that one. The result
// is the ancestor Shop and the last part Buy now, with text set to true.
std::optional<Failure> LineReader::TakeTarget(std::string_view what) {
    const Word* word = Peek();
    if (!word) return Failure{fmt::format("{} needs {}: a \"text\", a name or Parent/Child", Verb(), what)};
    ++_next;
    // Split at the slashes outside quotes.
    struct Part {
        std::string text;
        bool quoted = false;
        bool started = false;
    };
    std::vector<Part> parts(1);
    for (const Word::Piece& piece : word->pieces) {
        if (piece.quoted) {
            // Refuses Shop"Buy", where a quoted text follows letters without a slash, and also two
            // quoted texts side by side.
            if (parts.back().started) return Failure{"a quoted text must be a whole part of a target, between slashes"};
            parts.back() = {piece.text, true, true};
            continue;
        }
        for (const char c : piece.text) {
            if (c == '/') {
                parts.emplace_back();
                continue;
            }
            // The other way round: in "Buy"x a plain letter follows a quoted text in the same
            // part.
            if (parts.back().quoted) return Failure{"a quoted text must be a whole part of a target, between slashes"};
            parts.back().text += c;
            parts.back().started = true;
        }
    }
    Target& target = _command.target;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        // Catches a slash at either end, as in /Play or Play/, two in a row, as in A//B, and an
        // empty quoted text. Each of them leaves a part that could name nothing.
        if (!part.started || (part.quoted && part.text.empty()))
            return Failure{fmt::format("the target {} has an empty part", what)};
        if (i + 1 < parts.size()) {
            if (part.quoted)
                return Failure{"only the last part of a target can be a quoted text; the others are names"};
            // Ancestors are added from the root side inwards, and to what is already there, so the
            // command must come in with an empty target.
            target.ancestors.push_back(part.text);
        } else {
            target.last = part.text;
            target.text = part.quoted;
        }
    }
    return std::nullopt;
}

// An empty text in quotes is accepted here, unlike in a target, so a type command may carry "".
std::optional<Failure> LineReader::TakeQuoted(std::string& into, std::string_view what) {
    const Word* word = Peek();
    if (!word || !word->Quoted()) return Failure{fmt::format("{} needs {} in quotes", Verb(), what)};
    ++_next;
    into = word->Text();
    return std::nullopt;
}

// Refuses a quoted word even when it has no spaces, so a name is written in one way.
std::optional<Failure> LineReader::TakeName(std::string& into, std::string_view what) {
    const Word* word = Peek();
    if (!word || !word->Plain()) return Failure{fmt::format("{} needs {}, without quotes", Verb(), what)};
    ++_next;
    into = word->Text();
    return std::nullopt;
}

// Refuses a word that mixes both forms, such as a"b", because Text would give just its first
// piece.
std::optional<Failure> LineReader::TakeWord(std::string& into, std::string_view what) {
    const Word* word = Peek();
    if (!word || !(word->Plain() || word->Quoted()))
        return Failure{fmt::format("{} needs {}: a word, or a \"text\" in quotes", Verb(), what)};
    ++_next;
    into = word->Text();
    return std::nullopt;
}

std::optional<Failure> LineReader::TakeSeconds(std::string_view what) {
    return TakeAmount(_command.seconds, fmt::format("{} in seconds", what), "seconds");
}

// Writes to the given field once the whole word has passed, so a refused amount leaves the earlier
// value as it was.
std::optional<Failure> LineReader::TakeAmount(double& into, std::string_view what, std::string_view unit) {
    const Word* word = Peek();
    if (!word) return Failure{fmt::format("{} needs {}", Verb(), what)};
    ++_next;
    double amount = -1.0;
    // A word that is not plain becomes an empty text here. That makes the test below fail and lets
    // the message say it was a quoted text.
    const std::string& text = word->Plain() ? word->Text() : std::string();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    // A whole number or a decimal one; nothing after it, nothing negative, nothing endless.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(amount) ||
        amount < 0.0 || text.find_first_not_of("0123456789.") != std::string::npos)
        return Failure{fmt::format("{} is no number of {}", text.empty() ? "a quoted text" : "'" + text + "'", unit)};
    into = amount;
    return std::nullopt;
}

// Like TakeAmount, but a minus is allowed and both ends of the range count: -1, 0 and 0.25 pass,
// while 1.5 is refused. A leading plus fails, because from_chars does not read one.
std::optional<Failure> LineReader::TakeDeflection(float& into, std::string_view what) {
    const Word* word = Peek();
    if (!word) return Failure{fmt::format("{} needs {}, from -1 to 1", Verb(), what)};
    ++_next;
    const std::string& text = word->Plain() ? word->Text() : std::string();
    float amount = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(amount) ||
        amount < -1.0f || amount > 1.0f || text.find_first_not_of("-0123456789.") != std::string::npos)
        return Failure{
            fmt::format("{} is no deflection from -1 to 1", text.empty() ? "a quoted text" : "'" + text + "'")};
    into = amount;
    return std::nullopt;
}

// Makes surplus words an error, so that a mistyped line is reported and does not run with part of
// it ignored.
std::optional<Failure> LineReader::End() {
    if (!More()) return std::nullopt;
    return Failure{fmt::format("{} takes nothing after this", Verb())};
}

// Picks the command by its first word, sets the kind and takes the arguments in the order they are
// written. Fields are filled as the words are read, so after a failure the command is half filled
// and the caller must drop it.
std::optional<Failure> LineReader::Read() {
    const Word& verb = _words[0];
    if (!verb.Plain()) return Failure{"a line starts with a command, not a quoted text"};
    const std::string& name = verb.Text();
    // The argument is read before this runs, so End looks at the words after it. The first failure
    // wins, and End is not asked when there is one.
    auto then = [this](std::optional<Failure> failure) { return failure ? failure : End(); };

    if (name == "tap") {
        _command.kind = CommandKind::Tap;
        return then(TakeTarget("what to tap"));
    }
    if (name == "hold") {
        _command.kind = CommandKind::Hold;
        if (auto failure = TakeTarget("what to hold")) return failure;
        return then(TakeSeconds("how long"));
    }
    if (name == "type") {
        _command.kind = CommandKind::Type;
        if (auto failure = TakeTarget("the field to type into")) return failure;
        return then(TakeQuoted(_command.text, "the text to type"));
    }
    if (name == "key") {
        _command.kind = CommandKind::Key;
        std::string keyName;
        if (auto failure = TakeName(keyName, "a key's name")) return failure;
        _command.key = KeyNamed(keyName);
        if (_command.key == Key::None) {
            std::string known;
            for (const auto& [key, named] : KEY_NAMES) known += fmt::format("{}{}", known.empty() ? "" : ", ", named);
            return Failure{fmt::format("there is no key '{}'; the keys are {}", keyName, known)};
        }
        // Without a time the command keeps the seconds it was created with.
        if (More()) return then(TakeSeconds("how long to hold it"));
        return End();
    }
    if (name == "stick") {
        _command.kind = CommandKind::Stick;
        // Right comes first and up second: stick 0 1 pushes straight up.
        if (auto failure = TakeDeflection(_command.stick.x, "how far right")) return failure;
        return then(TakeDeflection(_command.stick.y, "how far up"));
    }
    if (name == "wait") {
        _command.kind = CommandKind::Wait;
        return then(TakeSeconds("how long"));
    }
    if (name == "away") {
        _command.kind = CommandKind::Away;
        return then(TakeSeconds("how long"));
    }
    if (name == "until") {
        // The default limit is set first and replaced when the line ends in a time: until world
        // "Coin" 5 waits for at most 5 seconds, without the 5 for UNTIL_SECONDS.
        _command.seconds = UNTIL_SECONDS;
        // The whole word must be the keyword, so until scene/Play still waits for a target whose
        // parent is named scene.
        if (const Word* next = Peek(); next && next->Is("scene")) {
            ++_next;
            _command.kind = CommandKind::UntilScene;
            if (auto failure = TakeName(_command.text, "a scene's name")) return failure;
        } else if (next && next->Is("world")) {
            ++_next;
            _command.kind = CommandKind::UntilWorld;
            if (auto failure = TakeQuoted(_command.text, "a world object's name")) return failure;
        } else {
            _command.kind = CommandKind::Until;
            if (auto failure = TakeTarget("what to wait for")) return failure;
        }
        if (More()) return then(TakeSeconds("how long at most"));
        return std::nullopt;
    }
    if (name == "expect") {
        const Word* next = Peek();
        // Keywords are tried before targets, so an object named just log, record, world or no
        // cannot be written alone as a plain target here. After no, world is the one further
        // keyword: expect no log "x" takes log as a target and then fails on the surplus text.
        if (next && next->Is("no")) {
            ++_next;
            if (const Word* world = Peek(); world && world->Is("world")) {
                ++_next;
                _command.kind = CommandKind::ExpectNoWorld;
                return then(TakeQuoted(_command.text, "a world object's name"));
            }
            _command.kind = CommandKind::ExpectNo;
            return then(TakeTarget("what must not show"));
        }
        if (next && next->Is("log")) {
            ++_next;
            _command.kind = CommandKind::ExpectLog;
            if (auto failure = TakeQuoted(_command.text, "a part of the log line")) return failure;
            if (More()) return then(TakeAmount(_command.times, "how many lines at least", "lines"));
            return std::nullopt;
        }
        if (next && next->Is("record")) {
            ++_next;
            return ReadRecordCheck();
        }
        if (next && next->Is("world")) {
            ++_next;
            _command.kind = CommandKind::ExpectWorld;
            return then(TakeQuoted(_command.text, "a world object's name"));
        }
        _command.kind = CommandKind::Expect;
        return then(TakeTarget("what must show"));
    }
    if (name == "keep") return ReadRecordKeep();
    if (name == "quit") {
        _command.kind = CommandKind::Quit;
        return End();
    }
    if (name == "launch") return ReadLaunch();
    if (name == "record") {
        _command.kind = CommandKind::Record;
        // The rule that this command comes first is kept by ParseScript, since a reader sees a
        // single line.
        return then(TakeWord(_command.text, "the file of the record to start with"));
    }
    if (name == "network") return ReadNetwork();
    if (name == "operator") return ReadOperator();
    if (name == "device") {
        _command.kind = CommandKind::Device;
        std::string action;
        if (auto failure = TakeName(action, "what the other device does: sign-in")) return failure;
        if (action != "sign-in") return Failure{fmt::format("a device can only sign-in, not '{}'", action)};
        if (auto failure = TakeWord(_command.device.email, "the account's e-mail")) return failure;
        return then(TakeWord(_command.device.password, "its password"));
    }
    if (name == "look") {
        _command.kind = CommandKind::Look;
        if (auto failure = TakeName(_command.text, "a name for the look")) return failure;
        // The name becomes a file name: nothing that could lead out of the pictures' folder.
        const std::string& look = _command.text;
        // The allowed characters leave out slashes, and the test of the first character refuses
        // the names . and .. that the list alone would let through.
        if (look.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.") !=
                std::string::npos ||
            look.front() == '.')
            return Failure{fmt::format("'{}' cannot name a picture: use letters, digits, '-', '_' and '.'", look)};
        return End();
    }
    if (name == "print") {
        const Word* next = Peek();
        if (!next || !(next->Is("ui") || next->Is("record"))) return Failure{"print needs what to print: ui or record"};
        ++_next;
        // Stepping on moved the index alone, so next still points at the word that was taken.
        _command.kind = next->Is("ui") ? CommandKind::PrintUi : CommandKind::PrintRecord;
        return End();
    }
    if (name == "scene") {
        _command.kind = CommandKind::Scene;
        return then(TakeName(_command.text, "a scene's name"));
    }
    return Failure{fmt::format("there is no command '{}'", name)};
}

// Plain launch leaves the seconds at their default. With after, the hours are checked against the
// limit, which itself is allowed, and then stored as seconds: launch after 2 gives 7200.
std::optional<Failure> LineReader::ReadLaunch() {
    _command.kind = CommandKind::Launch;
    if (const Word* next = Peek(); next && next->Is("after")) {
        ++_next;
        double hours = 0.0;
        if (auto failure = TakeAmount(hours, "a number of hours after `after`", "hours")) return failure;
        if (hours > LONGEST_ABSENCE_HOURS)
            return Failure{fmt::format("launch after waits at most {} hours", LONGEST_ABSENCE_HOURS)};
        _command.seconds = hours * 3600.0;
    }
    return End();
}

// up and down end the line, while lose needs one more word, the path. It must start with a slash
// and carry no query, so /player/save passes and player/save does not.
std::optional<Failure> LineReader::ReadNetwork() {
    _command.kind = CommandKind::Network;
    std::string change;
    if (auto failure = TakeName(change, "up, down or lose PATH")) return failure;
    if (change == "up" || change == "down") {
        _command.network = change == "up" ? NetworkChange::Up : NetworkChange::Down;
        return End();
    }
    if (change != "lose") return Failure{fmt::format("network is up, down or lose PATH, not '{}'", change)};
    _command.network = NetworkChange::Lose;
    if (auto failure = TakeName(_command.text, "the path whose next reply is lost")) return failure;
    const std::string& path = _command.text;
    if (!path.starts_with('/') || path.find_first_of("?#") != std::string::npos)
        return Failure{fmt::format("'{}' is no path of the server, such as /player/save", path)};
    return End();
}

// Reads the subcommand's fixed arguments first and its named options last. For operator
// maintenance on --message "Back soon", the argument becomes on, and the loop at the end finds
// --message and writes Back soon into the order's message.
std::optional<Failure> LineReader::ReadOperator() {
    _command.kind = CommandKind::Operator;
    OperatorOrder& order = _command.order;
    std::string action;
    if (auto failure = TakeName(action, "a subcommand: maintenance, min-version, announce, ban, unban, mail or pack"))
        return failure;
    // Each subcommand's options, with the field each fills.
    std::vector<std::pair<std::string_view, std::string*>> options;
    if (action == "maintenance") {
        order.action = OperatorAction::Maintenance;
        if (auto failure = TakeName(order.argument, "on or off")) return failure;
        if (order.argument != "on" && order.argument != "off")
            return Failure{fmt::format("operator maintenance is on or off, not '{}'", order.argument)};
        // The pointers lead into the command's own order, so the loop below fills its fields
        // directly. They stay valid because the command outlives this call.
        options = {{"--message", &order.message}, {"--ends-at", &order.endsAt}};
    } else if (action == "min-version") {
        order.action = OperatorAction::MinVersion;
        if (auto failure = TakeName(order.argument, "a version, such as 1.2.0, or off")) return failure;
    } else if (action == "announce") {
        order.action = OperatorAction::Announce;
        if (auto failure = TakeWord(order.argument, "the announcement")) return failure;
    } else if (action == "ban" || action == "unban") {
        order.action = action == "ban" ? OperatorAction::Ban : OperatorAction::Unban;
        if (auto failure = TakeWord(order.argument, "a player code, or me")) return failure;
        // The reason shares the message field with the text of maintenance. unban leaves the
        // options empty, so a reason there is refused.
        if (action == "ban") options = {{"--reason", &order.message}};
    } else if (action == "mail") {
        order.action = OperatorAction::Mail;
        if (auto failure = TakeWord(order.argument, "a player code, or me")) return failure;
        if (auto failure = TakeName(order.itemId, "an item id, such as diamond")) return failure;
        std::string count;
        if (auto failure = TakeName(count, "how many")) return failure;
        const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), order.count);
        // An overflowing count comes back as an error from from_chars and is refused, as are 2x, 0
        // and negative counts.
        if (error != std::errc() || end != count.data() + count.size() || order.count < 1)
            return Failure{fmt::format("operator mail takes a count of 1 or more, not '{}'", count)};
    } else if (action == "pack") {
        order.action = OperatorAction::Pack;
        if (auto failure = TakeWord(order.argument, "a player code, or me")) return failure;
        if (auto failure = TakeName(order.itemId, "a crystal pack, such as crystal1000")) return failure;
    } else {
        return Failure{
            fmt::format("there is no operator subcommand '{}'; they are maintenance, min-version, "
                        "announce, ban, unban, mail and pack",
                        action)};
    }
    // Options may come in any order, and a repeated one overwrites the earlier value. With no
    // options for the subcommand the first surplus word fails here, so this loop also does the
    // work of End.
    while (More()) {
        const Word& word = _words[_next];
        auto option = std::ranges::find_if(options, [&](const auto& known) { return word.Is(known.first); });
        if (option == options.end()) {
            std::string known;
            for (const auto& [name, field] : options)
                known += fmt::format("{}{} TEXT", known.empty() ? "" : ", ", name);
            return Failure{fmt::format("operator {} takes {}; not '{}'", action, known.empty() ? "nothing more" : known,
                                       word.pieces.empty() ? "" : word.pieces[0].text)};
        }
        ++_next;
        // The word after an option is taken as its value whatever it says, even if it looks like
        // another option.
        if (auto failure = TakeWord(*option->second, fmt::format("a value after {}", option->first))) return failure;
    }
    return std::nullopt;
}

/// "gold", "questData.daily.0": names and list positions, joined by dots.
bool IsRecordPath(std::string_view path) {
    // A dot at either end or two together would make an empty step, so .gold, gold. and a..b are
    // refused, while questData.daily.0 passes.
    if (path.empty() || path.front() == '.' || path.back() == '.' || path.find("..") != std::string_view::npos)
        return false;
    return std::ranges::all_of(path, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    });
}

/// A number as a script writes it: an integer exactly, or else a finite decimal.
std::optional<json::Value> ReadNumber(const std::string& text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    int64_t whole = 0;
    // Integers are tried first, so that a large one stays exact where a double would round it. 5
    // stays an integer; for 5.0 the parse stops at the dot, and it goes on as a decimal, as does a
    // whole number too large for 64 bits.
    if (auto [end, error] = std::from_chars(first, last, whole); error == std::errc() && end == last) return whole;
    double real = 0.0;
    // Keeps out forms from_chars would accept, such as 1e5, inf and nan.
    if (text.find_first_not_of("0123456789.-") != std::string::npos) return std::nullopt;
    if (auto [end, error] = std::from_chars(first, last, real);
        error == std::errc() && end == last && std::isfinite(real))
        return real;
    return std::nullopt;
}

// Checks the shape of the path alone; whether the record has such an entry is not known while
// parsing.
std::optional<Failure> LineReader::ReadRecordKeep() {
    const Word* next = Peek();
    if (!next || !next->Is("record")) return Failure{"keep needs what to keep: record PATH"};
    ++_next;
    _command.kind = CommandKind::KeepRecord;
    if (auto failure = TakeName(_command.text, "a dotted path into the record")) return failure;
    if (!IsRecordPath(_command.text))
        return Failure{
            fmt::format("'{}' is no dotted path into the record, such as gold or questData.daily.0", _command.text)};
    return End();
}

// Reads a path, a comparison and a value. For expect record gold == kept + 50 it stores the path
// gold and Equal, sets kept and puts 50 in keptPlus. The value stays untouched in that case, so a
// reader of the command has to look at kept first.
std::optional<Failure> LineReader::ReadRecordCheck() {
    _command.kind = CommandKind::ExpectRecord;
    if (auto failure = TakeName(_command.text, "a dotted path into the record")) return failure;
    if (!IsRecordPath(_command.text))
        return Failure{
            fmt::format("'{}' is no dotted path into the record, such as gold or questData.daily.0", _command.text)};
    std::string comparison;
    if (auto failure = TakeName(comparison, "a comparison: ==, < or >")) return failure;
    if (comparison == "==") {
        _command.comparison = Comparison::Equal;
    } else if (comparison == "<" || comparison == ">") {
        _command.comparison = comparison == "<" ? Comparison::Less : Comparison::Greater;
    } else {
        return Failure{fmt::format("'{}' is no comparison: ==, < or >", comparison)};
    }
    const Word* word = Peek();
    if (!word || !(word->Plain() || word->Quoted()))
        return Failure{"expect record needs a value to compare with: a number, true, false, null or a \"text\""};
    ++_next;
    // The word counts as the keyword without quotes alone; "kept" in quotes is compared as a text.
    if (word->Is("kept")) {
        if (_command.comparison != Comparison::Equal) return Failure{"only == compares with a kept value"};
        _command.kept = true;
        // The plus must stand as its own word. kept+50 is one word, which is not the keyword, and
        // it ends as an unknown value.
        if (const Word* plus = Peek(); plus && plus->Is("+")) {
            ++_next;
            const Word* amount = Peek();
            std::optional<int64_t> whole =
                amount && amount->Plain() ? ParseInteger<int64_t>(amount->Text()) : std::nullopt;
            if (!whole) return Failure{"kept + needs a whole number to add"};
            ++_next;
            _command.keptPlus = *whole;
        }
    } else if (word->Quoted()) {
        // Quotes decide the type: "5" is compared as a text, 5 as a number, and "true" is not the
        // boolean.
        _command.value = word->Text();
    } else if (word->Is("true") || word->Is("false")) {
        _command.value = word->Is("true");
    } else if (word->Is("null")) {
        _command.value = nullptr;
    } else if (std::optional<json::Value> number = ReadNumber(word->Text())) {
        _command.value = *std::move(number);
    } else {
        return Failure{
            fmt::format("'{}' is no value: a number, true, false, null or a \"text\" in quotes", word->Text())};
    }
    // Has to wait until the value is known: gold > true is made of valid words, yet there is no
    // order between a number and a boolean. For == each kind is allowed.
    if (!_command.kept && _command.comparison != Comparison::Equal &&
        _command.value.GetKind() != json::Value::Kind::Number)
        return Failure{fmt::format("{} compares numbers only", comparison)};
    return End();
}

} // namespace

// The return after the switch serves a value outside the enumerators, which the language allows an
// enum to hold.
std::string_view NameOf(Comparison comparison) {
    switch (comparison) {
        case Comparison::Equal: return "==";
        case Comparison::Less: return "<";
        case Comparison::Greater: return ">";
    }
    return "==";
}

// Writes a target in the form TakeTarget reads: the ancestor Shop and the text Buy now give
// Shop/"Buy now". Quotes and backslashes in a text get the backslash that SplitWords removes.
std::string Target::Describe() const {
    std::string described;
    for (const std::string& ancestor : ancestors) described += ancestor + "/";
    if (!text) return described + last;
    described += '"';
    for (const char c : last) {
        if (c == '"' || c == '\\') described += '\\';
        described += c;
    }
    return described + '"';
}

Script ParseScript(std::string_view source) {
    Script script;
    std::vector<Word> words;
    int number = 0;
    bool commandSeen = false;
    // Each pass removes at least one character from a source that is not empty, so the loop ends.
    // An empty source gets one pass, which finds no words and yields an empty script.
    while (!source.empty() || number == 0) {
        const size_t newline = source.find('\n');
        const std::string_view line = source.substr(0, newline);
        source.remove_prefix(newline == std::string_view::npos ? source.size() : newline + 1);
        ++number;
        Command command{.line = number};
        std::optional<Failure> failure = SplitWords(line, words, command.written);
        // Blank and comment lines leave before commandSeen is set, so they may stand above record,
        // and they still count in the line numbers. A split that failed may also have no words, so
        // the failure is asked first.
        if (!failure && words.empty()) continue;
        if (!failure) failure = LineReader(words, command).Read();
        if (!failure && command.kind == CommandKind::Record && commandSeen)
            failure = Failure{"record comes first in a script, before any other command"};
        // Set for a failed line too, so a record after a bad first line is reported as coming too
        // late. A second record is refused by the same rule.
        commandSeen = true;
        if (failure) {
            script.errors.push_back({number, std::move(failure->message)});
            // Reading goes on after an error, so one run reports the bad lines together. Commands
            // from the good lines are still in the script, and a caller must check errors before
            // it runs them.
            continue;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

// Ignores case, so escape and ESCAPE both find Escape. Key::None is the answer for an unknown
// name, which LineReader turns into an error.
Key KeyNamed(std::string_view name) {
    for (const auto& [key, named] : KEY_NAMES)
        if (SameLetters(named, name)) return key;
    return Key::None;
}

// Gives the spelling of the table, whatever case the script used, and "None" for a key the table
// does not hold.
std::string_view NameOf(Key key) {
    for (const auto& [known, named] : KEY_NAMES)
        if (known == key) return named;
    return "None";
}

} // namespace ostras::playtest
