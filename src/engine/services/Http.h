#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

/// Requests to the game server. A routine builds an `HttpRequest`, sends it through `Services::Http()` and waits on
/// the reply it gets back:
///
///     HttpReply reply = Services::Http().Send({.method = HttpMethod::Post, .url = url, .body = json});
///     co_await WaitUntil([reply] { return reply.Done(); });
///     if (!reply.Succeeded()) log::Warning("[Save] Upload failed: {} ({}, http {})", reply.Error(), reply.Result(),
///                                          reply.Status());
///
/// An error status and a failure without any status stay apart, because the game answers them differently: a 409
/// is a verdict, a time-out is worth another attempt. Nothing here blocks; the client moves its requests on once a
/// frame, on the main thread.
namespace ostras {

enum class HttpMethod { Get, Post, Put, Delete };

struct HttpRequest {
    /// A request that names no time-out still gives up after this long.
    static constexpr double DEFAULT_TIMEOUT = 30.0;
    static constexpr double LONGEST_TIMEOUT = 86400.0;

    HttpMethod method = HttpMethod::Get;
    std::string url;
    /// Sent in this order.
    std::vector<std::pair<std::string, std::string>> headers;
    /// Bytes; a GET sends none.
    std::string body;
    /// The whole exchange, connecting included. Zero, negative or not a number means the default; a day at most.
    double timeoutSeconds = DEFAULT_TIMEOUT;

    /// The time-out as the client applies it.
    double EffectiveTimeout() const;
};

enum class HttpResult {
    InProgress,
    /// A 2xx status.
    Success,
    /// Any other status; its body can still be read.
    HttpError,
    /// No status at all: refused before sending, no connection, timed out, cancelled, or a reply that made no sense.
    NoStatus,
};

std::string_view Name(HttpResult result);

/// A request on its way, shared by whoever holds a copy and the client that carries it. Its outcome is set once:
/// whatever comes after the first (a reply after a cancel, say) is ignored.
class HttpReply {
public:
    /// For a client: a request that has not ended yet.
    static HttpReply Pending();

    bool Done() const { return _state->result != HttpResult::InProgress; }
    bool Succeeded() const { return _state->result == HttpResult::Success; }
    HttpResult Result() const { return _state->result; }
    /// The HTTP status, or 0 without one.
    int Status() const { return _state->status; }
    /// The reply's body, on an error status too.
    const std::string& Text() const { return _state->text; }
    /// What went wrong, for the log; empty on success.
    const std::string& Error() const { return _state->error; }

    /// Gives up on the request: it ends at once without a status. The client drops it at its next poll.
    void Cancel();

    /// For a client: the server answered with `status`.
    void Finish(int status, std::string text);
    /// For a client: the request ended without a status.
    void Fail(std::string error);

private:
    struct State {
        HttpResult result = HttpResult::InProgress;
        int status = 0;
        std::string text;
        std::string error;
    };

    explicit HttpReply(std::shared_ptr<State> state) : _state(std::move(state)) {}

    std::shared_ptr<State> _state;
};

/// The HTTP client. The engine polls it once a frame, and drains it when the game quits.
class Http {
public:
    virtual ~Http() = default;

    /// Starts a request and returns at once. A request the client refuses comes back already done.
    virtual HttpReply Send(HttpRequest request) = 0;
    /// Moves every request on without waiting, and ends those that are complete.
    virtual void Poll() = 0;
    /// Polls for at most `seconds` until nothing is in flight, so that a last upload gets out at quit. True when
    /// nothing is left.
    virtual bool Drain(double seconds) = 0;
    virtual int InFlight() const = 0;
};

} // namespace ostras

template <>
struct fmt::formatter<ostras::HttpResult> : fmt::formatter<std::string_view> {
    auto format(ostras::HttpResult result, fmt::format_context& context) const {
        return fmt::formatter<std::string_view>::format(ostras::Name(result), context);
    }
};
