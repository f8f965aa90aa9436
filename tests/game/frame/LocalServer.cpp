/*
 * Runs the real server inside the test process and stands between it and the game's HTTP calls.
 * Handle records each request, then answers it from a scripted reply or passes it to the server,
 * whose response goes back at once or is kept until Release. Call and Operator go round that path,
 * so a test can act as another device or as the operator without touching the record. The Use
 * methods swap one set of tables and open the server again on the same folder.
 */
#include "tests/game/frame/LocalServer.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/services/Services.h"
#include "rules/stage/BossClear.h"

namespace ostras {
namespace {

// Rounds because a product in seconds can fall just short of the whole millisecond: 1.005 × 1000
// gives 1004.999…, which truncation would turn into 1004.
DateTime ServicesNow() {
    return DateTime::FromUnixMilliseconds(static_cast<int64_t>(std::llround(Services::Clock().UtcNow() * 1000.0)));
}

std::string MethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get: return "GET";
        case HttpMethod::Post: return "POST";
        case HttpMethod::Put: return "PUT";
        case HttpMethod::Delete: return "DELETE";
    }
    // Reached just by a value outside the enumerators above.
    return "GET";
}

/// A Vault of five floors paying 1000 × floor^1.5 gold and 3 reforge stones a floor, and the Crucible.
DungeonPayTable FiveFloorVault() {
    DungeonPayTable dungeons;
    DungeonSO& vault = dungeons.dungeons.emplace_back();
    vault.dungeonId = "gold_vault";
    vault.ticketItemId = "gold_ticket";
    vault.maxFloor = 5;
    // Floor 4, for example, pays 1000 × 8 = 8000 gold and 3 × 4 = 12 stones.
    vault.rewards = {{.itemId = "gold", .baseAmount = 1000, .floorExponent = 1.5f},
                     {.itemId = "reforge_stone", .baseAmount = 3, .floorExponent = 1.0f}};
    // The vault is complete by now, so its reference is not used again after the list has grown.
    DungeonSO& crucible = dungeons.dungeons.emplace_back();
    crucible.dungeonId = "crucible";
    crucible.dungeonType = DungeonType::Crucible;
    return dungeons;
}

} // namespace

// Opening waits for the constructor's body, when the folder and the tables that Open reads have
// been constructed.
LocalServer::LocalServer() : _dungeonPay(FiveFloorVault()) {
    Open();
}

// The old server is destroyed before the new one opens, so two never share the folder. Tables set
// by other Use calls stay in force, since Open reads them from the members; recorded requests,
// holds and scripted answers are kept too.
void LocalServer::UseDungeons(DungeonPayTable dungeonPay) {
    _server.reset();
    _dungeonPay = std::move(dungeonPay);
    Open();
}

void LocalServer::UseShop(ShopTable shop) {
    _server.reset();
    _shop = std::move(shop);
    Open();
}

void LocalServer::UseGuild(GuildTables guild) {
    _server.reset();
    _guild = std::move(guild);
    Open();
}

void LocalServer::Open() {
    // One chapter of ten stages whose bosses pay 100 gold and 50 experience each, the first one a book besides; a
    // check-in of four days.
    BossPayTable bossPay{.chapters = {std::vector<BossPayBasis>(10, BossPayBasis{.baseGold = 100, .baseExp = 50})}};
    // Drops are set on the first stage alone, so a test can compare a clear that yields an item
    // with one that does not.
    bossPay.chapters[0][0].drops = {{"skill_book", 3}};
    // The tutorial's first quest pays gold and experience, its second books and an id the catalogue lacks, its
    // third nothing.
    TutorialRewardTable tutorial{.quests = {{.id = 1, .rewards = {{"gold", 100}, {"exp", 40}}},
                                            {.id = 2, .rewards = {{"skill_book", 3}, {"old_token", 2}}},
                                            {.id = 3, .rewards = {}}}};
    // A tower of three floors: gold and diamonds, then a stock item, then an id the catalogue lacks.
    PantheonPayTable pantheon{.floors = {{.floor = 1, .rewards = {{"gold", "", 500}, {"diamond", "", 20}}},
                                         {.floor = 2, .rewards = {{"awakening_stone", "", 5}}},
                                         {.floor = 3, .rewards = {{"old_relic", "", 2}}}}};
    // The dungeon, shop and guild tables are copied, because a later Use call opens the server
    // again from the same members. The others are built afresh on each opening and can be moved
    // in. The fixed seed is the same for every opening.
    Result<std::unique_ptr<server::Server>> opened =
        server::Server::Open({.dataFolder = _folder / "server",
                              .clock = ServicesNow,
                              .seed = 7,
                              .passwordCost = server::PasswordCost::Least(),
                              .tables = {.bossPay = std::move(bossPay),
                                         .tutorialRewards = std::move(tutorial),
                                         .checkin = {.days = {{"diamond", "Diamonds", 100, ""},
                                                              {"gold", "Gold", 5000, ""},
                                                              {"reforge_stone", "Reforge Stones", 10, ""},
                                                              {"crystal", "Crystals", 30, ""}}},
                                         .pantheonPay = std::move(pantheon),
                                         .dungeonPay = _dungeonPay,
                                         .shop = _shop,
                                         .guild = _guild}});
    // A failed opening marks the test as failed with the server's error and leaves _server null.
    EXPECT_TRUE(opened) << opened.error;
    if (opened) _server = *std::move(opened);
}

// Names are compared exactly, case included, and the first match wins.
std::string LocalServer::Seen::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (key == name) return value;
    return {};
}

// The whole path has to match, with any query it carries. The result holds copies, so it stays
// valid while further requests are recorded.
std::vector<LocalServer::Seen> LocalServer::RequestsTo(std::string_view path) const {
    std::vector<Seen> found;
    for (const Seen& seen : _seen)
        if (seen.path == path) found.push_back(seen);
    return found;
}

std::vector<std::string> LocalServer::Paths() const {
    std::vector<std::string> paths;
    for (const Seen& seen : _seen) paths.push_back(seen.path);
    return paths;
}

std::filesystem::path LocalServer::Outbox() const {
    return server::Server::OutboxFolder(_folder / "server");
}

void LocalServer::Handle(const HttpRequest& request, HttpReply reply) {
    // Cuts BASE off the front, so BASE followed by "/config" is recorded as "/config". The URL is
    // expected to start with BASE; that is not checked here.
    Seen seen{.method = request.method,
              .path = request.url.substr(std::string_view(BASE).size()),
              .headers = request.headers,
              .body = request.body,
              .at = Services::Clock().RealSeconds()};
    // Recorded before the ways part, so scripted and held requests count as well.
    _seen.push_back(seen);
    // Scripted answers are used up in the order they were added, one a request. They return before
    // the hold is looked at, so they do not use it up.
    if (auto canned = _canned.find(seen.path); canned != _canned.end() && !canned->second.empty()) {
        auto [status, body] = canned->second.front();
        canned->second.pop_front();
        reply.Finish(status, body);
        return;
    }
    // The server does its work even when the reply will be held: to the game this is a request
    // that took effect but whose answer got lost.
    server::Response response = _server->Handle(
        {.method = MethodName(request.method), .path = seen.path, .headers = request.headers, .body = request.body});
    // A path without a hold gets an entry of 0 here and falls through to the immediate reply.
    if (int& held = _hold[seen.path]; held > 0) {
        --held;
        _held.push_back({reply, std::move(response)});
        return;
    }
    reply.Finish(response.status, response.body);
}

void LocalServer::Release() {
    // The list is emptied before the first reply goes out. A reply may set off a new request that
    // is held in turn, and that one must land in the new list and not in the one being walked.
    // Replies go out in the order they were held.
    for (Held& held : std::exchange(_held, {})) held.reply.Finish(held.response.status, held.response.body);
}

server::Response LocalServer::Call(std::string method, std::string path, std::string body, std::string_view idToken,
                                   std::vector<std::pair<std::string, std::string>> headers) {
    // An empty token sends no Authorization header at all, as a device that is not signed in
    // would.
    if (!idToken.empty()) headers.emplace_back("Authorization", "Bearer " + std::string(idToken));
    return _server->Handle(
        {.method = std::move(method), .path = std::move(path), .headers = std::move(headers), .body = std::move(body)});
}

server::Operator LocalServer::Operator() {
    // Works on the open server's own store and clock, so a ban or a maintenance notice is there
    // for the game's next request. It is built anew on each call and so follows a server opened
    // again by a Use method.
    return server::Operator(_server->GetStore(), ServicesNow, server::PasswordCost::Least(),
                            _server->Tables().guild.treasury);
}

} // namespace ostras
