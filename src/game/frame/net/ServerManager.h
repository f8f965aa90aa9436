#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Json.h"
#include "base/Log.h"
#include "engine/scene/Routine.h"
#include "engine/services/Http.h"

namespace ostras {

/// Whether a request carries the player's ID token, and how fresh it must be.
enum class TokenUse {
    /// No "Authorization" header: "/config", and the sign-in service's ways in.
    None,
    /// The token the account manager holds when the request is built, if it holds one.
    Current,
    /// First brings the token up to date (a new one when under 5 of its 55 trusted minutes remain; at most about
    /// 60 s of waiting), then as Current.
    Fresh,
};

/// One request to the game server, as its sender describes it: the path, the body, and the token, time-out and
/// retries that the sender's own rules give it.
struct ServerRequest {
    HttpMethod method = HttpMethod::Get;
    /// From "/", with a query only where the sender needs one.
    std::string path;
    /// A POST's JSON text; an empty one is sent as "{}". A GET sends none.
    std::string body;
    TokenUse token = TokenUse::Current;
    /// Each attempt's limit; 0 leaves it to the HTTP client.
    double timeoutSeconds = 0;
    /// Attempts in all for a failure without a status (no connection, a time-out). A reply with an error status is
    /// an answer, and never retried.
    int attempts = 1;
    /// After attempt n the sender waits n times this, in real time, before the next.
    double retryDelaySeconds = 1.5;
    /// Names the request in the log, "Server login".
    std::string label;
    /// With a tag such as "[Auth]", the sender logs each failed attempt, a late success and the final failure.
    std::string tag;
    /// Told before each retry: the attempt to come, and the attempts in all.
    std::function<void(int next, int of)> onRetry;
    /// Besides those every request gets.
    std::vector<std::pair<std::string, std::string>> headers;
};

/// A reply read into its record, or why there is none. `http` is the exchange as it ended, for its status and
/// text (a refusal's body is a gate or an error).
template <class Reply>
struct ServerReply {
    HttpReply http;
    std::optional<Reply> value;
    /// For the log: the failure line of ServerManager::Describe, or why a 2xx reply could not be read.
    std::string error;

    explicit operator bool() const { return value.has_value(); }
    Reply& operator*() { return *value; }
    const Reply& operator*() const { return *value; }
    Reply* operator->() { return &*value; }
    const Reply* operator->() const { return &*value; }
};

/// Waits until a request has ended, however it ended.
inline Wait Replied(HttpReply reply) {
    return WaitUntil([reply] { return reply.Done(); });
}

/// The one sender of every request to the game server. It builds each attempt afresh at the moment it goes out:
/// the base address and the path, "Content-Type: application/json" and a JSON body on a POST, the ID token as
/// "Authorization: Bearer ..." when the request carries one, and the ids of lost settlements while there are any
/// (Settlement). What differs between senders (token, time-out, retries) is in the request:
///
///     auto reply = co_await ServerManager::Get<PantheonProgressResponse>("/pantheon/progress");
///     if (!reply) {
///         log::Warning("[Pantheon] Progress fetch failed: {}", reply.error);
///         co_return;
///     }
///
/// Everything runs in the routine that awaits it, so a request whose caller is gone is simply dropped.
class ServerManager {
public:
    /// The limit of Get and Post.
    static constexpr double DEFAULT_TIMEOUT = 15;
    /// Where a failure's reply text is cut in Describe.
    static constexpr size_t DESCRIBED_BODY = 300;

    /// The game server's origin, from the settings (GameSettings::baseAddress), which the launch sets to the
    /// server it plays against.
    static std::string BaseUrl();

    /// Sends the request, retrying as it says, and hands back the last attempt's reply.
    static Task<HttpReply> Send(ServerRequest request);

    /// The request as it would go out now.
    static HttpRequest Build(const ServerRequest& request);

    /// Sends and reads a 2xx reply as a Reply. A failure is logged as "[Server] " + Describe.
    template <class Reply>
    static Task<ServerReply<Reply>> Fetch(ServerRequest request) {
        const std::string label = request.label.empty() ? DefaultLabel(request) : request.label;
        HttpReply http = co_await Send(std::move(request));
        ServerReply<Reply> reply{.http = http, .value = std::nullopt, .error = {}};
        if (!http.Succeeded()) {
            reply.error = Describe(http, label);
            log::Warning("[Server] {}", reply.error);
            co_return reply;
        }
        Result<Reply> read = json::Read<Reply>(http.Text());
        if (read) {
            reply.value = *std::move(read);
        } else {
            reply.error = fmt::format("{} gave a reply that could not be read: {}", label, read.error);
            log::Warning("[Server] {}", reply.error);
        }
        co_return reply;
    }

    /// GET with the current token and the default time-out.
    template <class Reply>
    static Task<ServerReply<Reply>> Get(std::string path) {
        return Fetch<Reply>({.method = HttpMethod::Get, .path = std::move(path), .timeoutSeconds = DEFAULT_TIMEOUT});
    }

    /// POST of a record as JSON, with the current token and the default time-out. A record that cannot be written
    /// (a NaN, say) is not sent.
    template <class Reply, class Body>
    static Task<ServerReply<Reply>> Post(std::string path, Body body) {
        Result<std::string> text = json::Write(body);
        if (!text) {
            HttpReply refused = HttpReply::Pending();
            refused.Fail("The body could not be written: " + text.error);
            ServerReply<Reply> reply{
                .http = refused, .value = std::nullopt, .error = Describe(refused, "POST " + path)};
            log::Warning("[Server] {}", reply.error);
            co_return reply;
        }
        co_return co_await Fetch<Reply>({.method = HttpMethod::Post,
                                         .path = std::move(path),
                                         .body = *std::move(text),
                                         .timeoutSeconds = DEFAULT_TIMEOUT});
    }

    /// "{label} failed — result: {kind}, http: {status}, error: {error}", and " | body: " with the first 300
    /// characters of the reply's text, "..." when there was more.
    static std::string Describe(const HttpReply& reply, std::string_view label);
    /// The server's own words of a refusal: the non-empty `error` of a body that reads as an ErrorReply, else none.
    static std::optional<std::string> RefusalError(std::string_view body);

private:
    /// "GET /path", "POST /path".
    static std::string DefaultLabel(const ServerRequest& request);
};

} // namespace ostras
