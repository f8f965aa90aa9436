#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "base/DateTime.h"
#include "base/Json.h"
#include "base/Random.h"
#include "base/Result.h"
#include "rules/frame/ServerTables.h"
#include "server/http/Exchange.h"
#include "server/identity/Secrets.h"

/// How a path of the server is written. A handler is a short function: its typed request in, its typed reply out,
/// inside one transaction, with the moment of the call and the generator handed to it:
///
///     Answer<ServerTimeResponse> GetTime(Call& call) { return ServerTimeResponse{call.now.UnixMilliseconds()}; }
///
///     Answer<EmptyBody> Rename(Call& call, const RenameRequest& request) {
///         if (auto problem = HeroNameProblem(request.newName)) return Refusal::Error(400, *problem);
///         ...
///     }
///
///     void AddFramePaths(PathTable& paths) {
///         paths.Get("/time", Access::Anyone, GetTime);
///         paths.Post("/auth/rename", Access::Settlement, Rename);
///     }
///
/// Before a handler runs, the path table has refused what no handler should see: a body over 4 MiB (413), an
/// unknown path (404), a missing or bad token (401), a body that is no JSON object or does not read as the
/// request record (400). None of those opens a transaction. The reply is written, the transaction committed, and
/// only then is the reply sent; a refusal rolls back what the handler wrote unless it says `.Keeping()`, and so
/// does an exception, which answers 500.
namespace ostras::server {

/// Who may call a path.
enum class Access {
    /// No token is read: "/config", "/time" and the sign-in service's own ways in.
    Anyone,
    /// A valid ID token of a live account.
    User,
    /// As User, but the account may have been deleted a moment ago: the game server's own account deletion.
    UserOrDeleted,
    /// As User, on the game server: the call knows the player (none before the first login), and the lost
    /// settlements that the request names are dropped before the handler runs.
    Player,
    /// As Player, for a request whose outcome changes the record: the player must exist and the request must
    /// carry a fresh settlement id, which the handler tags its rows with.
    Settlement,
};

/// What every handler may use and no request changes.
struct ServerParts {
    const TokenSigner& signer;
    PasswordCost passwordCost;
    /// Where the sign-in service puts the mail it sends.
    std::filesystem::path outbox;
    /// The tables whose rows belong to a settlement.
    const std::vector<std::string>& settledTables;
    /// The game's own tables, which the server pays and sells by.
    const ServerTables& tables;
};

/// The signed-in user behind a token.
struct Caller {
    std::string userId;
    bool anonymous = false;
    /// Unix seconds: when they last proved their credentials.
    int64_t authTime = 0;
};

/// A handler's view of its call.
struct Call {
    /// Inside the call's transaction.
    SQLite::Database& db;
    /// The moment of the call, read once from the server's clock.
    DateTime now;
    /// The server's seeded generator, for ids and names that nobody needs to guess at. Secrets come from
    /// Secrets.h instead.
    Random& random;
    const ServerParts& server;
    const Request& request;
    /// On a path with a token.
    Caller caller;
    /// On a player's path: the player code, empty while the account has none.
    std::string uid;
    /// On a settling path: its id.
    std::string settlement;
};

/// A reply other than success: a status and a JSON body.
struct Refusal {
    int status = 400;
    std::string body;
    /// Commit what the handler wrote anyway, such as a failed sign-in that counts toward the limit.
    bool keepChanges = false;

    /// {"error": message}.
    static Refusal Error(int status, std::string_view message);
    template <class Record>
    static Refusal WithBody(int status, const Record& record) {
        Result<std::string> text = json::Write(record);
        return {status, text ? *std::move(text) : "{}"};
    }
    Refusal Keeping() && {
        keepChanges = true;
        return std::move(*this);
    }
};

/// A handler's result: its reply record, or a refusal.
template <class Reply>
class Answer {
public:
    Answer(Reply reply) : _value(std::move(reply)) {}
    Answer(Refusal refusal) : _value(std::move(refusal)) {}

    const Reply* Ok() const { return std::get_if<Reply>(&_value); }
    const Refusal* Refused() const { return std::get_if<Refusal>(&_value); }

private:
    std::variant<Reply, Refusal> _value;
};

/// What a prepared call comes to: the response, and whether its transaction commits.
struct Outcome {
    Response response;
    bool commit = false;
};

template <class Reply>
Result<std::string> WriteReply(const Reply& reply) {
    return json::Write(reply);
}
/// A path that answers with one of several records writes the one it holds.
template <class... Replies>
Result<std::string> WriteReply(const std::variant<Replies...>& reply) {
    return std::visit([](const auto& held) { return json::Write(held); }, reply);
}

template <class Reply>
Outcome Finish(const Answer<Reply>& answer) {
    if (const Refusal* refusal = answer.Refused()) return {{refusal->status, refusal->body}, refusal->keepChanges};
    Result<std::string> text = WriteReply(*answer.Ok());
    if (!text) return {{500, R"({"error":"the reply could not be written"})"}, false};
    return {{200, *std::move(text)}, true};
}

/// Every path of the server, with its method, who may call it and its handler.
class PathTable {
public:
    /// A request that read well, waiting for its transaction.
    using Prepared = std::function<Outcome(Call&)>;
    struct Path {
        std::string method;
        std::string path;
        Access access;
        /// Reads the body; a failure is the 400's message.
        std::function<Result<Prepared>(std::string_view body)> prepare;
    };

    template <class Reply>
    void Get(std::string path, Access access, Answer<Reply> (*handler)(Call&)) {
        Add({"GET", std::move(path), access, [handler](std::string_view) -> Result<Prepared> {
                 return Prepared([handler](Call& call) { return Finish(handler(call)); });
             }});
    }

    template <class Body, class Reply>
    void Post(std::string path, Access access, Answer<Reply> (*handler)(Call&, const Body&)) {
        Add({"POST", std::move(path), access, [handler](std::string_view text) -> Result<Prepared> {
                 if (!IsObjectText(text)) return Failure{"the body is no JSON object"};
                 Result<Body> body = json::Read<Body>(text);
                 if (!body) return Failure{std::move(body.error)};
                 return Prepared(
                     [handler, body = *std::move(body)](Call& call) { return Finish(handler(call, body)); });
             }});
    }

    /// The path of that method and name, or nothing; `pathKnown` then tells a 405 from a 404.
    const Path* Find(std::string_view method, std::string_view path, bool& pathKnown) const;
    const std::vector<Path>& All() const { return _paths; }

private:
    static bool IsObjectText(std::string_view text);
    void Add(Path path);

    std::vector<Path> _paths;
};

} // namespace ostras::server
