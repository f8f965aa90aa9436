/*
 * Formats each line once, then hands it to the registered receivers in order under one lock. A
 * `Listener` registers the address of its own function for as long as it lives.
 */
#include "base/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace ostras::log {
namespace {

// The mutex is recursive so that a receiver may itself write a line without deadlock.
struct Audience {
    std::recursive_mutex mutex;
    std::vector<const std::function<void(const Line&)>*> receivers;
};

Audience& TheAudience() {
    // Built on first use, at the latest inside the first listener's constructor, so it outlives
    // static listeners.
    static Audience audience;
    return audience;
}

} // namespace

void Write(Level level, fmt::string_view format, fmt::format_args arguments) {
    Line line{level, fmt::vformat(format, arguments)};
    Audience& audience = TheAudience();
    std::scoped_lock lock(audience.mutex);
    for (const auto* receive : audience.receivers) (*receive)(line);
    if (audience.receivers.empty() && level != Level::Info) fmt::print(stderr, "{}\n", Describe(line));
}

Listener::Listener(std::function<void(const Line&)> receive) : _receive(std::move(receive)) {
    std::scoped_lock lock(TheAudience().mutex);
    TheAudience().receivers.push_back(&_receive);
}

Listener::~Listener() {
    // Waits for a line in delivery on another thread, so the function is not destroyed during its
    // call.
    std::scoped_lock lock(TheAudience().mutex);
    std::erase(TheAudience().receivers, &_receive);
}

int Recording::Count(std::string_view text) const {
    return static_cast<int>(
        std::ranges::count_if(_lines, [text](const Line& line) { return line.text.find(text) != std::string::npos; }));
}

int Recording::Count(Level level) const {
    return static_cast<int>(std::ranges::count(_lines, level, &Line::level));
}

std::string Describe(const Line& line) {
    switch (line.level) {
        case Level::Warning: return "warning: " + line.text;
        case Level::Error: return "error: " + line.text;
        case Level::Info: break;
    }
    return line.text;
}

} // namespace ostras::log
