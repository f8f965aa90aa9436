#include "tools/playtest/Script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include <fmt/format.h>

namespace ostras::playtest {
namespace {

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

bool SameLetters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::ranges::equal(a, b, {}, lower, lower);
}

/// A word of a line: plain characters and quoted parts, as they were written. `Shop/"Buy now"` is one word.
struct Word {
    struct Piece {
        std::string text;
        bool quoted = false;
    };
    std::vector<Piece> pieces;

    bool Plain() const { return pieces.size() == 1 && !pieces[0].quoted; }
    bool Quoted() const { return pieces.size() == 1 && pieces[0].quoted; }
    bool Is(std::string_view keyword) const { return Plain() && pieces[0].text == keyword; }
    const std::string& Text() const { return pieces[0].text; }
};

struct Failure {
    std::string message;
};

/// Splits a line into words, ending at a `#` outside quotes. Fails on a quote left open or an unknown escape.
std::optional<Failure> SplitWords(std::string_view line, std::vector<Word>& words, std::string& written) {
    words.clear();
    Word word;
    bool inWord = false;
    size_t end = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '#') {
            end = i;
            break;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(std::move(word));
            word = {};
            inWord = false;
            continue;
        }
        inWord = true;
        if (c != '"') {
            if (word.pieces.empty() || word.pieces.back().quoted) word.pieces.push_back({});
            word.pieces.back().text += c;
            continue;
        }
        Word::Piece quoted{.quoted = true};
        for (++i;; ++i) {
            if (i == line.size()) return Failure{"a quote is left open"};
            if (line[i] == '"') break;
            if (line[i] == '\\') {
                if (i + 1 == line.size() || (line[i + 1] != '"' && line[i + 1] != '\\'))
                    return Failure{"a backslash in quotes escapes only \\\" and \\\\"};
                ++i;
            }
            quoted.text += line[i];
        }
        word.pieces.push_back(std::move(quoted));
    }
    if (inWord) words.push_back(std::move(word));
    written = line.substr(0, end);
    while (!written.empty() && (written.back() == ' ' || written.back() == '\t' || written.back() == '\r'))
        written.pop_back();
    while (!written.empty() && (written.front() == ' ' || written.front() == '\t')) written.erase(0, 1);
    return std::nullopt;
}

/// Parses the words of one line.
class LineReader {
public:
    LineReader(const std::vector<Word>& words, Command& command) : _words(words), _command(command) {}

    std::optional<Failure> Read();

private:
    bool More() const { return _next < _words.size(); }
    const Word* Peek() const { return More() ? &_words[_next] : nullptr; }
    const std::string& Verb() const { return _words[0].Text(); }

    std::optional<Failure> TakeTarget(std::string_view what);
    std::optional<Failure> TakeQuoted(std::string& into, std::string_view what);
    std::optional<Failure> TakeName(std::string& into, std::string_view what);
    std::optional<Failure> TakeSeconds(std::string_view what);
    std::optional<Failure> End();

    const std::vector<Word>& _words;
    Command& _command;
    size_t _next = 1;
};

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
            if (parts.back().started) return Failure{"a quoted text must be a whole part of a target, between slashes"};
            parts.back() = {piece.text, true, true};
            continue;
        }
        for (const char c : piece.text) {
            if (c == '/') {
                parts.emplace_back();
                continue;
            }
            if (parts.back().quoted) return Failure{"a quoted text must be a whole part of a target, between slashes"};
            parts.back().text += c;
            parts.back().started = true;
        }
    }
    Target& target = _command.target;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        if (!part.started || (part.quoted && part.text.empty()))
            return Failure{fmt::format("the target {} has an empty part", what)};
        if (i + 1 < parts.size()) {
            if (part.quoted)
                return Failure{"only the last part of a target can be a quoted text; the others are names"};
            target.ancestors.push_back(part.text);
        } else {
            target.last = part.text;
            target.text = part.quoted;
        }
    }
    return std::nullopt;
}

std::optional<Failure> LineReader::TakeQuoted(std::string& into, std::string_view what) {
    const Word* word = Peek();
    if (!word || !word->Quoted()) return Failure{fmt::format("{} needs {} in quotes", Verb(), what)};
    ++_next;
    into = word->Text();
    return std::nullopt;
}

std::optional<Failure> LineReader::TakeName(std::string& into, std::string_view what) {
    const Word* word = Peek();
    if (!word || !word->Plain()) return Failure{fmt::format("{} needs {}, without quotes", Verb(), what)};
    ++_next;
    into = word->Text();
    return std::nullopt;
}

std::optional<Failure> LineReader::TakeSeconds(std::string_view what) {
    const Word* word = Peek();
    if (!word) return Failure{fmt::format("{} needs {} in seconds", Verb(), what)};
    ++_next;
    double seconds = -1.0;
    const std::string& text = word->Plain() ? word->Text() : std::string();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // A whole number of seconds or a decimal one; nothing after it, nothing negative, nothing endless.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) ||
        seconds < 0.0 || text.find_first_not_of("0123456789.") != std::string::npos)
        return Failure{fmt::format("{} is no number of seconds", text.empty() ? "a quoted text" : "'" + text + "'")};
    _command.seconds = seconds;
    return std::nullopt;
}

std::optional<Failure> LineReader::End() {
    if (!More()) return std::nullopt;
    return Failure{fmt::format("{} takes nothing after this", Verb())};
}

std::optional<Failure> LineReader::Read() {
    const Word& verb = _words[0];
    if (!verb.Plain()) return Failure{"a line starts with a command, not a quoted text"};
    const std::string& name = verb.Text();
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
        return End();
    }
    if (name == "wait") {
        _command.kind = CommandKind::Wait;
        return then(TakeSeconds("how long"));
    }
    if (name == "until") {
        _command.seconds = UNTIL_SECONDS;
        if (const Word* next = Peek(); next && next->Is("scene")) {
            ++_next;
            _command.kind = CommandKind::UntilScene;
            if (auto failure = TakeName(_command.text, "a scene's name")) return failure;
        } else {
            _command.kind = CommandKind::Until;
            if (auto failure = TakeTarget("what to wait for")) return failure;
        }
        if (More()) return then(TakeSeconds("how long at most"));
        return std::nullopt;
    }
    if (name == "expect") {
        const Word* next = Peek();
        if (next && next->Is("no")) {
            ++_next;
            _command.kind = CommandKind::ExpectNo;
            return then(TakeTarget("what must not show"));
        }
        if (next && next->Is("log")) {
            ++_next;
            _command.kind = CommandKind::ExpectLog;
            return then(TakeQuoted(_command.text, "a part of the log line"));
        }
        _command.kind = CommandKind::Expect;
        return then(TakeTarget("what must show"));
    }
    if (name == "quit") {
        _command.kind = CommandKind::Quit;
        return End();
    }
    if (name == "launch") {
        _command.kind = CommandKind::Launch;
        return End();
    }
    if (name == "look") {
        _command.kind = CommandKind::Look;
        if (auto failure = TakeName(_command.text, "a name for the look")) return failure;
        // The name becomes a file name: nothing that could lead out of the pictures' folder.
        const std::string& look = _command.text;
        if (look.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.") !=
                std::string::npos ||
            look.front() == '.')
            return Failure{fmt::format("'{}' cannot name a picture: use letters, digits, '-', '_' and '.'", look)};
        return End();
    }
    if (name == "print") {
        const Word* next = Peek();
        if (!next || !next->Is("ui")) return Failure{"print needs what to print: ui"};
        ++_next;
        _command.kind = CommandKind::PrintUi;
        return End();
    }
    if (name == "scene") {
        _command.kind = CommandKind::Scene;
        return then(TakeName(_command.text, "a scene's name"));
    }
    return Failure{fmt::format("there is no command '{}'", name)};
}

} // namespace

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
    while (!source.empty() || number == 0) {
        const size_t newline = source.find('\n');
        const std::string_view line = source.substr(0, newline);
        source.remove_prefix(newline == std::string_view::npos ? source.size() : newline + 1);
        ++number;
        Command command{.line = number};
        std::optional<Failure> failure = SplitWords(line, words, command.written);
        if (!failure && words.empty()) continue;
        if (!failure) failure = LineReader(words, command).Read();
        if (failure) {
            script.errors.push_back({number, std::move(failure->message)});
            continue;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

Key KeyNamed(std::string_view name) {
    for (const auto& [key, named] : KEY_NAMES)
        if (SameLetters(named, name)) return key;
    return Key::None;
}

std::string_view NameOf(Key key) {
    for (const auto& [known, named] : KEY_NAMES)
        if (known == key) return named;
    return "None";
}

} // namespace ostras::playtest
