#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

/// The log. Every line starts with a bracketed tag. Info is for progress, Warning for a failure that play recovers
/// from, Error for broken wiring or refused data. It may be written from any thread.
namespace ostras::log {

enum class Level { Info, Warning, Error };

struct Line {
    Level level;
    std::string text;
};

void Write(Level level, fmt::string_view format, fmt::format_args arguments);

template <class... Args>
void Info(fmt::format_string<const Args&...> format, const Args&... arguments) {
    Write(Level::Info, format, fmt::make_format_args(arguments...));
}

template <class... Args>
void Warning(fmt::format_string<const Args&...> format, const Args&... arguments) {
    Write(Level::Warning, format, fmt::make_format_args(arguments...));
}

template <class... Args>
void Error(fmt::format_string<const Args&...> format, const Args&... arguments) {
    Write(Level::Error, format, fmt::make_format_args(arguments...));
}

/// Receives every line while it lives. With no listener at all, warnings and errors go to standard error.
class Listener {
public:
    explicit Listener(std::function<void(const Line&)> receive);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    std::function<void(const Line&)> _receive;
};

/// Keeps the lines written while it lives, for a test to read.
class Recording {
public:
    const std::vector<Line>& Lines() const { return _lines; }
    /// How many lines contain `text`.
    int Count(std::string_view text) const;
    int Count(Level level) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    Listener _listener{[this](const Line& line) { _lines.push_back(line); }};
};

/// The line as it is printed: "warning: [Save] ...".
std::string Describe(const Line& line);

} // namespace ostras::log
