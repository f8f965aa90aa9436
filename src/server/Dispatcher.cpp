/*
 * Turns a request into a response in two stages. First come the checks that need no database: body
 * size, path, token, the form of the body and the settlement headers. Then one transaction spans
 * the account, the player, the settlement and the handler, and its changes are kept only by a
 * Commit. The first check to fail decides the status, so the order of the checks is part of what
 * clients see.
 */
#include "server/Dispatcher.h"

#include <chrono>

#include "base/Guid.h"
#include "base/Log.h"
#include "rules/frame/Settlement.h"
#include "server/arena/WeeklyPayouts.h"
#include "server/frame/Players.h"
#include "server/identity/Users.h"
#include "server/store/Settlements.h"

namespace ostras::server {
namespace {

Response ErrorResponse(int status, std::string_view message) {
    Refusal refusal = Refusal::Error(status, message);
    return {refusal.status, std::move(refusal.body)};
}

// The view points into the text it was given, so that text must outlive it. Without a '?', find
// gives npos and the whole path is kept.
std::string_view WithoutQuery(std::string_view path) {
    return path.substr(0, path.find('?'));
}

/// The claims of the request's bearer token, or the 401's message.
Result<IdClaims> Bearer(const Request& request, const TokenSigner& signer, DateTime now) {
    std::string_view header = request.Header("Authorization");
    constexpr std::string_view SCHEME = "Bearer ";
    if (header.empty()) return Failure{"sign in first: the request has no token"};
    if (!header.starts_with(SCHEME)) return Failure{"the Authorization header is no bearer token"};
    return signer.Verify(header.substr(SCHEME.size()), now);
}

/// The settlement ids of a header, each a GUID in its text form.
Result<std::vector<std::string>> SettlementIds(std::string_view header, std::string_view name) {
    std::vector<std::string> ids;
    while (!header.empty()) {
        size_t comma = header.find(',');
        // At the last item comma is npos, so substr takes all that is left, and the next line
        // empties the header to end the loop.
        std::string_view item = header.substr(0, comma);
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        size_t first = item.find_first_not_of(' ');
        // Blank items are passed over: "A,,B" gives two ids, and an empty header gives an empty
        // list, not a failure.
        if (first == std::string_view::npos) continue;
        item = item.substr(first, item.find_last_not_of(' ') - first + 1);
        std::optional<Guid> guid = Guid::Parse(item);
        if (!guid || guid->IsEmpty()) return Failure{fmt::format("{} holds something that is no settlement id", name)};
        ids.push_back(guid->ToString());
        // Tested after the push, so exactly MAX_LOST_SETTLEMENTS ids pass and one more refuses the
        // whole header. A repeated id counts each time.
        if (static_cast<int>(ids.size()) > MAX_LOST_SETTLEMENTS)
            return Failure{fmt::format("{} names more than {} settlements", name, MAX_LOST_SETTLEMENTS)};
    }
    return ids;
}

bool NeedsToken(Access access) {
    return access != Access::Anyone;
}

bool OnPlayer(Access access) {
    return access == Access::Player || access == Access::Settlement;
}

} // namespace

Response Dispatcher::Handle(const Request& request) {
    auto started = std::chrono::steady_clock::now();
    std::string_view path = WithoutQuery(request.path);
    Response response = Answer(request, path);
    // The path and the status only: bodies and headers carry passwords and tokens.
    auto milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    log::Info("[Server] {} {} {} ({:.1f} ms)", request.method, path, response.status, milliseconds);
    return response;
}

Response Dispatcher::Answer(const Request& request, std::string_view path) {
    if (request.body.size() > MAX_BODY_BYTES) return ErrorResponse(413, "the body is larger than 4 MiB");
    bool pathKnown = false;
    const PathTable::Path* entry = _paths.Find(request.method, path, pathKnown);
    if (!entry) {
        // Find tells through pathKnown that the path exists under another method, which separates
        // a 405 from a 404.
        if (pathKnown) return ErrorResponse(405, fmt::format("{} does not take {}", path, request.method));
        return ErrorResponse(404, fmt::format("no path {}", path));
    }

    // Read once, so the token check, the settlement steps and the handler share one moment even
    // when the call waits for its turn at the database.
    DateTime now = _clock();
    Caller caller;
    if (NeedsToken(entry->access)) {
        Result<IdClaims> claims = Bearer(request, _parts.signer, now);
        if (!claims) return ErrorResponse(401, claims.error);
        caller = {.userId = claims->userId, .anonymous = claims->anonymous, .authTime = claims->authTime};
    }
    // The body is judged before the transaction opens, so a malformed one takes no turn at the
    // database. The result is called further down, once there is a Call to give it.
    Result<PathTable::Prepared> prepared = entry->prepare(request.body);
    if (!prepared) return ErrorResponse(400, prepared.error);

    std::vector<std::string> lost;
    std::string settlement;
    if (OnPlayer(entry->access)) {
        Result<std::vector<std::string>> ids =
            SettlementIds(request.Header(LOST_SETTLEMENTS_HEADER), LOST_SETTLEMENTS_HEADER);
        if (!ids) return ErrorResponse(400, ids.error);
        lost = *std::move(ids);
    }
    if (entry->access == Access::Settlement) {
        Result<std::vector<std::string>> ids = SettlementIds(request.Header(SETTLEMENT_HEADER), SETTLEMENT_HEADER);
        if (!ids) return ErrorResponse(400, ids.error);
        // An empty header parses to no ids without failing, so this test refuses that as well as
        // two ids.
        if (ids->size() != 1)
            return ErrorResponse(400, fmt::format("{} must hold one settlement id", SETTLEMENT_HEADER));
        settlement = ids->front();
    }

    try {
        Store::Transaction transaction = _store.Begin();
        SQLite::Database& db = transaction.Db();
        if (NeedsToken(entry->access)) {
            std::optional<User> user = FindUser(db, caller.userId);
            // A token can outlive its account, so the user is looked up on every call that needs
            // one. A deleted user passes only on UserOrDeleted paths; a missing one passes on
            // none.
            bool deletedAllowed = entry->access == Access::UserOrDeleted;
            if (!user || (user->deleted && !deletedAllowed)) return ErrorResponse(401, "the account no longer exists");
        }
        Call call{.db = db,
                  .now = now,
                  .random = _random,
                  .server = _parts,
                  .request = request,
                  .caller = caller,
                  .uid = {},
                  .settlement = settlement};
        if (OnPlayer(entry->access)) {
            // Without a player uid stays empty. Access::Player handlers still run and must cope
            // with that, while settlement paths stop at the 403 below.
            if (std::optional<Player> player = FindPlayerOfUser(db, caller.userId)) call.uid = player->uid;
            if (!call.uid.empty()) settlements::DropLost(db, _parts.settledTables, call.uid, lost, now);
            // Before anything this call does can move a board.
            PayFinishedWeek(db, _parts.tables.weeklyRewards, now);
        }
        if (entry->access == Access::Settlement) {
            if (call.uid.empty()) return ErrorResponse(403, "this account has no player yet: log in first");
            switch (settlements::Open(db, call.uid, settlement, now)) {
                case settlements::Opening::Opened: break;
                case settlements::Opening::Lost:
                    // The lost settlement's drop is committed even though the request is refused.
                    transaction.Commit();
                    return ErrorResponse(410, "this settlement was given up as lost");
                case settlements::Opening::Known: return ErrorResponse(409, "this settlement id was used already");
            }
        }
        // The handler decides whether anything is kept. When outcome.commit is false, its own
        // writes, the dropped settlements and the weekly payout above all go uncommitted, yet its
        // response is still sent.
        Outcome outcome = (*prepared)(call);
        if (outcome.commit) transaction.Commit();
        return std::move(outcome.response);
    } catch (const std::exception& error) {
        // The exception's text goes to the log alone; the caller gets a fixed sentence.
        log::Warning("[Server] {} {} failed: {}", request.method, path, error.what());
        return ErrorResponse(500, "the server failed to answer");
    }
}

} // namespace ostras::server
