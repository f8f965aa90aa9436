#pragma once

#include <functional>

#include "base/DateTime.h"
#include "base/Random.h"
#include "server/http/Exchange.h"
#include "server/http/Paths.h"
#include "server/store/Store.h"

namespace ostras::server {

/// Bodies beyond this are refused with 413, unread.
inline constexpr size_t MAX_BODY_BYTES = 4 * 1024 * 1024;

/// Answers requests from the path table, whether they came through a socket or from a caller in this process:
/// it refuses what no handler should see, opens the call's transaction, finds the caller and their player,
/// honours the settlement headers, runs the handler and commits. Safe to call from several threads; calls take
/// turns at the database.
class Dispatcher {
public:
    using Clock = std::function<DateTime()>;

    Dispatcher(const PathTable& paths, Store& store, const ServerParts& parts, Clock clock, Random& random)
        : _paths(paths), _store(store), _parts(parts), _clock(std::move(clock)), _random(random) {}

    Response Handle(const Request& request);

private:
    Response Answer(const Request& request, std::string_view path);

    const PathTable& _paths;
    Store& _store;
    const ServerParts& _parts;
    Clock _clock;
    /// Used only inside a transaction, which the store gives to one call at a time.
    Random& _random;
};

} // namespace ostras::server
