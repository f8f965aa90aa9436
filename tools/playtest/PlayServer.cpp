/*
 * Runs a real game server in the test's own process and stands between it and the game as the
 * network. Requests from the game enter through Client and pass through Carry, which may refuse
 * them, hand them to the server, or swallow the reply. StartAs, SignInElsewhere, Order and Record
 * reach the server or its store directly, so the script's network state does not touch them. They
 * share `_me`, the player a script calls `me`, which StartAs sets and Carry updates from the
 * logins it delivers. Open must succeed first, since it makes the scratch folder that the
 * destructor removes.
 */
#include "tools/playtest/PlayServer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <stdlib.h>

#include "base/DateTime.h"
#include "base/Json.h"
#include "engine/services/Device.h"
#include "engine/services/InProcessHttp.h"
#include "rules/frame/HeroName.h"
#include "rules/frame/SaveTransfer.h"
#include "rules/frame/ServerLogin.h"
#include "rules/frame/SignIn.h"
#include "rules/stage/BossClear.h"
#include "server/Operator.h"
#include "server/Server.h"
#include "server/frame/FramePaths.h"
#include "server/frame/Players.h"
#include "server/store/Sql.h"

namespace ostras::playtest {
namespace {

// The return after the switch serves a value outside the enum, which the language allows; such a
// request goes out as a GET.
std::string MethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get: return "GET";
        case HttpMethod::Post: return "POST";
        case HttpMethod::Put: return "PUT";
        case HttpMethod::Delete: return "DELETE";
    }
    return "GET";
}

// Bridges the run's clock, a count of seconds, to the DateTime the server works with: 0 gives the
// first moment of 1970 and 86400 the day after.
DateTime FromUtc(double seconds) {
    return DateTime::FromTicks(DateTime::UNIX_EPOCH_TICKS).AddSeconds(seconds);
}

/// "STATUS BODY", for a refusal the runner did not expect.
std::string Told(const server::Response& response) {
    return fmt::format("{} {}", response.status, response.body);
}

} // namespace

// Each failure comes back as text and leaves no folder behind: the first two happen before one
// exists, and the third removes it.
Result<std::unique_ptr<PlayServer>> PlayServer::Open(uint64_t seed, Clock clock, ServerTables tables) {
    std::error_code error;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) return Failure{fmt::format("no folder for temporary files: {}", error.message())};
    // mkdtemp needs the six X's at the very end and writes the name it chose over them, so the
    // pattern has to be a writable string and is read again afterwards as the folder.
    std::string pattern = (temporary / "ostras-playtest-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return Failure{fmt::format("cannot make a scratch folder for the server: {}", std::strerror(errno))};
    std::filesystem::path folder = pattern;
    // Its passwords live for one run, so they are hashed at the least cost.
    Result<std::unique_ptr<server::Server>> server =
        server::Server::Open({.dataFolder = folder / "server",
                              .clock = [clock] { return FromUtc(clock()); },
                              .seed = seed,
                              .passwordCost = server::PasswordCost::Least(),
                              .tables = std::move(tables)});
    if (!server) {
        // No PlayServer exists yet whose destructor could remove the folder. What the removal
        // itself reports is ignored, so that the message tells why the server did not start.
        std::filesystem::remove_all(folder, error);
        return Failure{"the server did not start: " + server.error};
    }
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    return std::unique_ptr<PlayServer>(new PlayServer(std::move(folder), *std::move(server), std::move(clock)));
}

PlayServer::PlayServer(std::filesystem::path folder, std::unique_ptr<server::Server> server, Clock clock)
    : _folder(std::move(folder)), _server(std::move(server)), _clock(std::move(clock)) {}

PlayServer::~PlayServer() {
    // The server goes before its folder, so that it is not still working on files that are being
    // removed. The error_code overload keeps a failed removal from throwing out of a destructor.
    _server.reset();
    std::error_code error;
    std::filesystem::remove_all(_folder, error);
}

std::unique_ptr<Http> PlayServer::Client() {
    return std::make_unique<InProcessHttp>(
        [this](const HttpRequest& request, HttpReply reply) { Carry(request, std::move(reply)); });
}

// Up and Down ignore the path. Lose adds one entry for each call, so naming a path twice loses two
// replies, and an entry stays until a request to that path has been handled, even across a Down
// and an Up.
void PlayServer::SetNetwork(NetworkChange change, std::string path) {
    switch (change) {
        case NetworkChange::Up: _networkUp = true; break;
        case NetworkChange::Down: _networkUp = false; break;
        case NetworkChange::Lose: _losing.push_back(std::move(path)); break;
    }
}

// The checks run in the order a real request would meet them: no network or an unreachable host
// means the server never sees it, while a lost reply comes after the server has done the work.
void PlayServer::Carry(const HttpRequest& request, HttpReply reply) {
    if (!_networkUp) return reply.Fail("No network");
    const std::string_view url = request.url;
    // The character after the origin must be a slash, or a longer host name that merely begins
    // with ADDRESS would pass as this server.
    if (!url.starts_with(ADDRESS) || (url.size() > ADDRESS.size() && url[ADDRESS.size()] != '/'))
        return reply.Fail(fmt::format("No network: a play test reaches only {}, not {}", ADDRESS, url));
    // A bare origin asks for the root path. This is a string of its own, and `bare` below is a
    // view into it, so it has to stay unchanged until the end.
    const std::string path = url.size() > ADDRESS.size() ? std::string(url.substr(ADDRESS.size())) : "/";
    server::Response response = _server->Handle(
        {.method = MethodName(request.method), .path = path, .headers = request.headers, .body = request.body});

    // The query is cut off for the comparisons: "/player/save?a=1" matches a script that loses
    // "/player/save". Without a question mark, find gives npos and substr keeps the whole path.
    const std::string_view bare = std::string_view(path).substr(0, path.find('?'));
    if (auto lost = std::ranges::find(_losing, bare); lost != _losing.end()) {
        // Handled and committed, but the reply never comes: the request times out on the game's clock.
        _losing.erase(lost);
        return;
    }
    // A login answers 200 even when another device holds the account, so the status alone does not
    // prove that the player is in. A login whose reply was lost never gets here and leaves `_me`
    // as it was. The body is read before it is moved into the reply below.
    if (bare == "/auth/login" && response.status == 200) {
        Result<ServerLoginResponse> login = json::Read<ServerLoginResponse>(response.body);
        if (login && !login->deviceConflict && !login->uid.empty()) _me = login->uid;
    }
    reply.Finish(response.status, std::move(response.body));
}

// Guest, login and upload go through the server's own routes; the traces of past play are written
// straight into its store. They go in before the upload, so that the server already holds them
// when it handles the record.
Result<PlayServer::Guest> PlayServer::StartAs(PlayerSaveData record, bool namesHero) {
    const server::Response guest = _server->Handle({.method = "POST", .path = "/identity/guest", .body = "{}"});
    Result<SignInReply> user = json::Read<SignInReply>(guest.body);
    if (guest.status != 200 || !user) return Failure{"the server made no guest: " + Told(guest)};
    const std::vector<std::pair<std::string, std::string>> token{{"Authorization", "Bearer " + user->idToken}};

    // The upload further down repeats this device id beside the session token that this login
    // returns, so both name the same session.
    const DeviceLoginRequest device{.deviceId = std::string(FixedDevice::ID),
                                    .appVersion = std::string(BuildVersion())};
    const server::Response logged =
        _server->Handle({.method = "POST", .path = "/auth/login", .headers = token, .body = *json::Write(device)});
    Result<ServerLoginResponse> login = json::Read<ServerLoginResponse>(logged.body);
    if (logged.status != 200 || !login || login->deviceConflict || login->uid.empty())
        return Failure{"the guest did not log in: " + Told(logged)};

    // Whatever uid the record came with is replaced, because the server has just given this guest
    // its own.
    record.uid = login->uid;
    // A name of the record's own must pass the name rules and be free before it is entered. When
    // the record names no hero, or names the one the server chose, the server's name stands.
    if (namesHero && record.heroName != login->heroName) {
        if (std::optional<std::string> problem = HeroNameProblem(record.heroName))
            return Failure{fmt::format("the record's heroName \"{}\": {}", record.heroName, *problem)};
        // Looking for another holder and entering the name share one transaction, so the name
        // cannot be taken in between.
        server::Store::Transaction naming = _server->GetStore().Begin();
        if (server::NameHeldByAnother(naming.Db(), login->uid, HeroNameKey(record.heroName)))
            return Failure{fmt::format("the record's heroName \"{}\" is taken", record.heroName)};
        server::AddHeroName(naming.Db(), login->uid, record.heroName, "", FromUtc(_clock()));
        naming.Commit();
    } else {
        record.heroName = login->heroName;
    }
    // The pantheon's floors below the record's were paid for on the way up.
    if (record.pantheonHighestCleared > 0) {
        server::Store::Transaction paying = _server->GetStore().Begin();
        // Floors count from 1 and the highest is included: a record at 3 gets rows for 1, 2 and 3.
        for (int32_t floor = 1; floor <= record.pantheonHighestCleared; ++floor)
            server::sql::Run(paying.Db(), "INSERT INTO pantheon_clears (uid, floor, at) VALUES (?, ?, ?)", login->uid,
                             floor, FromUtc(_clock()).UnixSeconds());
        paying.Commit();
    }
    // The bosses of the stages behind the record's were paid for on the way there.
    if (const int32_t reached = BossClearIndex(record.chapter, record.stage); reached > 0) {
        server::Store::Transaction paying = _server->GetStore().Begin();
        for (int32_t index = 0; index < reached; ++index)
            server::sql::Run(paying.Db(), "INSERT INTO boss_clears (uid, stage_index, at) VALUES (?, ?, ?)", login->uid,
                             index, FromUtc(_clock()).UnixSeconds());
        paying.Commit();
    }
    // And so were the dungeon floors it names cleared.
    if (record.dungeonProgress) {
        const DungeonProgressSaveData& progress = *record.dungeonProgress;
        server::Store::Transaction clearing = _server->GetStore().Begin();
        // Ids and floors are parallel lists, and the shorter one sets the end, so a record with
        // uneven lists is not read past either. A highest floor of 7 becomes one run with both
        // paid_floor and cleared_floor at 7; a floor of 0 gets no row.
        for (size_t i = 0; i < std::min(progress.dungeonIds.size(), progress.highestFloors.size()); ++i)
            if (progress.highestFloors[i] > 0)
                server::sql::Run(
                    clearing.Db(),
                    "INSERT INTO dungeon_runs (uid, dungeon_id, mode, runs, paid_floor, cleared_floor, at) "
                    "VALUES (?, ?, 'run', 1, ?, ?, ?)",
                    login->uid, progress.dungeonIds[i], progress.highestFloors[i], progress.highestFloors[i],
                    FromUtc(_clock()).UnixSeconds());
        clearing.Commit();
    }

    Result<std::string> upload = json::Write(SaveUploadRequest<PlayerSaveData>{.saveData = record,
                                                                               .requestId = "playtest-record",
                                                                               .deviceId = device.deviceId,
                                                                               .sessionToken = login->sessionToken});
    if (!upload) return Failure{"the record cannot be written: " + upload.error};
    const server::Response saved =
        _server->Handle({.method = "POST", .path = "/player/save", .headers = token, .body = *upload});
    if (saved.status != 200) return Failure{"the server refused the record: " + Told(saved)};
    // These requests did not pass through Carry, so `_me` has to be set here.
    _me = login->uid;
    return Guest{.userId = user->userId, .refreshToken = user->refreshToken, .record = std::move(record)};
}

Result<std::string> PlayServer::SignInElsewhere(const std::string& email, const std::string& password) {
    const server::Response signedIn = _server->Handle(
        {.method = "POST", .path = "/identity/sign-in", .body = *json::Write(EmailCredential{email, password})});
    Result<SignInReply> user = json::Read<SignInReply>(signedIn.body);
    if (signedIn.status != 200 || !user) return Failure{"the sign-in was refused: " + Told(signedIn)};
    const std::vector<std::pair<std::string, std::string>> token{{"Authorization", "Bearer " + user->idToken}};
    // As the game there does: a login, and when another device holds the account, the login that takes it over.
    for (const bool force : {false, true}) {
        // The first pass asks politely and ends the matter when nobody holds the account. A
        // conflict leads to the second pass, which sends the same login with `force` set.
        const DeviceLoginRequest device{
            .deviceId = std::string(OTHER_DEVICE), .force = force, .appVersion = std::string(BuildVersion())};
        const server::Response logged =
            _server->Handle({.method = "POST", .path = "/auth/login", .headers = token, .body = *json::Write(device)});
        Result<ServerLoginResponse> login = json::Read<ServerLoginResponse>(logged.body);
        if (logged.status != 200 || !login) return Failure{"the game server refused its login: " + Told(logged)};
        if (!login->deviceConflict)
            return fmt::format("player {} plays on another device{}", login->uid,
                               force ? ", taken over from the one that held it" : "");
    }
    // Reached when even the forced login reports a conflict.
    return Failure{"the game server still says another device holds the account"};
}

Result<std::string> PlayServer::Order(const OperatorOrder& order) {
    // Built anew for each order, on the running server's own store and the run's clock, so the
    // order and the game work on the same data and time.
    server::Operator op(
        _server->GetStore(), [this] { return FromUtc(_clock()); }, server::PasswordCost::Least(),
        _server->Tables().guild.treasury);
    switch (order.action) {
        case OperatorAction::Maintenance: return op.Maintenance(order.argument == "on", order.message, order.endsAt);
        case OperatorAction::MinVersion: return op.MinVersion(order.argument);
        case OperatorAction::Announce: return op.Announce(order.argument);
        case OperatorAction::Ban:
        case OperatorAction::Unban:
        case OperatorAction::Mail:
        case OperatorAction::Pack: {
            std::string uid = order.argument;
            // `me` is swapped for the player code at this moment, so the same script line can mean
            // someone else after another login. Other arguments pass through as player codes.
            if (uid == ME) {
                if (_me.empty()) return Failure{"`me` stands for no one yet: no player has logged in"};
                uid = _me;
            }
            if (order.action == OperatorAction::Mail) return op.Mail(uid, order.itemId, order.count);
            if (order.action == OperatorAction::Pack) return op.Pack(uid, order.itemId);
            return order.action == OperatorAction::Ban ? op.Ban(uid, order.message) : op.Unban(uid);
        }
    }
    return Failure{"no such operator subcommand"};
}

Result<json::Value> PlayServer::Record() {
    if (_me.empty()) return Failure{"no player has logged in yet, so there is no record"};
    std::optional<std::string> text;
    {
        // The inner block ends the transaction as soon as the text is copied out, before the
        // parsing starts.
        server::Store::Transaction reading = _server->GetStore().Begin();
        text = server::StoredSaveText(reading.Db(), _me);
    }
    if (!text) return Failure{fmt::format("the server holds no record of player {} yet", _me)};
    // Going from text to the struct and back is what fills in the missing keys; parsing the stored
    // text directly would leave them absent and a script could not ask for them.
    Result<PlayerSaveData> record = json::Read<PlayerSaveData>(*text);
    if (!record) return Failure{"the record the server holds does not read: " + record.error};
    Result<std::string> whole = json::Write(*record);
    if (!whole) return Failure{"the record cannot be written: " + whole.error};
    return json::Parse(*whole);
}

} // namespace ostras::playtest
