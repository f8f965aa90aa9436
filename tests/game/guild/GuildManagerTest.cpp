/*
 * Drives the guild client against a local server with scripted answers and checks its cached
 * state, its completions and the requests it sends. The fixture launches the game with a hero,
 * adds the manager and counts its state changes. A test typically signs in, fills the cache with
 * JoinGuild, scripts an answer and runs one operation through Await, which returns once the
 * completion and any follow-up refresh are done. It then compares the cache, the wallet, the log
 * or the recorded requests. Sign-in has to come before JoinGuild, because a refresh without a
 * player fails.
 */
#include "game/guild/GuildManager.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/Json.h"
#include "engine/scene/World.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/guild/GuildJson.h"
#include "rules/frame/Settlement.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

constexpr const char* STATE_PATH = "/guild/state";

/// A guild of three as the server would send it, the player its master.
constexpr const char* GUILD_STATE = R"({
    "guild": {"id": "g1", "name": "Ash \"<b>Wolves</b>\"", "level": 3, "exp": 4100, "memberCount": 3,
              "noticeTitle": "Hi", "noticeBody": "Boss at nine"},
    "myRank": 5, "contribution": 120, "checkedInToday": false,
    "members": [{"playerId": "p1", "name": "Me", "rank": 2}, {"playerId": "p2", "name": "Two"},
                {"playerId": "p3", "name": "Three"}],
    "playerLevel": 31, "rejoinAt": "", "weeklyResetAt": "2026-03-09T00:00:00Z"})";

/// The guild client of a signed-in guest. The server's guild paths answer as the test scripts them.
class GuildService : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchWithHero();
        guilds = &Object::Create("GuildManager").Add<GuildManager>();
        // Subscribed before the first Step, so changes raised while the manager starts are counted
        // too.
        guilds->OnStateChanged.SubscribeForever([this] { ++changes; });
        Step();
    }

    // What one completion delivered. The separate flag tells a completion that handed over nothing
    // from one that never came.
    template <class Reply>
    struct Outcome {
        bool done = false;
        std::optional<Reply> reply;
        std::optional<GuildErrorResponse> error;
    };

    /// A completion that writes down what it was handed, checking that exactly one of the two came.
    template <class Reply>
    GuildManager::Done<Reply> Into(const std::shared_ptr<Outcome<Reply>>& outcome) {
        // Reply and error are copied out because the test reads them after the callback has
        // returned.
        return [outcome](const Reply* reply, const GuildErrorResponse* error) {
            EXPECT_NE(reply == nullptr, error == nullptr);
            outcome->done = true;
            if (reply) outcome->reply = *reply;
            if (error) outcome->error = *error;
        };
    }

    template <class Reply>
    std::shared_ptr<Outcome<Reply>> Await(const std::function<void(GuildManager::Done<Reply>)>& start) {
        // Shared with the callback, since PlayUntil can give up at its limit and a completion
        // arriving later must still have somewhere to write.
        auto outcome = std::make_shared<Outcome<Reply>>();
        start(Into<Reply>(outcome));
        // Until the follow-up refresh of a wide action has landed too: every request counts itself out.
        PlayUntil([this, outcome] { return outcome->done && !guilds->IsBusy(); }, 30);
        // These checks do not stop the test, so callers assert on the reply or error before
        // dereferencing it.
        EXPECT_TRUE(outcome->done);
        EXPECT_FALSE(guilds->IsBusy());
        return outcome;
    }

    /// The cache holds the guild of GUILD_STATE.
    void JoinGuild() {
        server.Answer(STATE_PATH, 200, GUILD_STATE);
        // Stays empty until the callback runs, which tells "no answer yet" from a refresh that
        // failed.
        std::optional<bool> refreshed;
        guilds->RefreshState([&refreshed](bool ok) { refreshed = ok; });
        PlayUntil([&] { return refreshed.has_value(); }, 30);
        ASSERT_EQ(refreshed, true);
        // The refresh just made counts as a change; zeroing here lets a test count only what it
        // causes itself.
        changes = 0;
    }

    Ref<GuildManager> guilds;
    // State changes raised since SetUp, or since the last JoinGuild.
    int changes = 0;
};

TEST_F(GuildService, ASecondManagerGoesAndTheFirstKeepsTheState) {
    // The step gives the duplicate time to remove itself. Both sides are then checked: the
    // instance is still the first manager, and the second one's object is gone from the world.
    Object::Create("GuildManager 2").Add<GuildManager>();
    Step();
    EXPECT_EQ(GuildManager::Instance.Get(), guilds.Get());
    EXPECT_EQ(World::Find("GuildManager 2"), nullptr);
}

TEST_F(GuildService, WithoutAPlayerEveryRequestFailsAsNetworkAndSendsNothing) {
    std::optional<bool> refreshed;
    guilds->RefreshState([&refreshed](bool ok) { refreshed = ok; });
    // Started while the refresh may still be pending. Both callers must hear of the failure, one
    // as false and the other as an error, so nobody is left waiting.
    auto boss = Await<GuildBossStateResponse>([this](auto done) { guilds->SweepBoss(std::move(done)); });
    PlayUntil([&] { return refreshed.has_value(); }, 5);
    EXPECT_EQ(refreshed, false);
    ASSERT_TRUE(boss->error);
    EXPECT_EQ(boss->error->error, "network");
    EXPECT_EQ(GuildJson::ErrorText(&*boss->error), "Connection failed. Check your network.");
    EXPECT_TRUE(logged.Contains("[Guild] GET /guild/state aborted — not logged in"));
    EXPECT_TRUE(logged.Contains("[Guild] POST /guild/boss/sweep aborted — not logged in"));
    // Zero requests show that the client gave up by itself; a failure reported by the server would
    // have been counted here.
    EXPECT_EQ(server.Count(STATE_PATH), 0);
    EXPECT_EQ(changes, 0);
}

TEST_F(GuildService, ARefreshReplacesTheCacheWhichStartsAsNoGuild) {
    EXPECT_FALSE(guilds->HasGuild());
    // Before any reply the state already holds a minimum level, a founding cost and a player level
    // of 1, so it can be read without a refresh.
    EXPECT_EQ(guilds->State().minLevel, 20);
    EXPECT_EQ(guilds->State().createCostDiamond, 5000);
    EXPECT_EQ(guilds->State().playerLevel, 1);
    SignInGuest();
    JoinGuild();
    EXPECT_TRUE(guilds->HasGuild());
    EXPECT_TRUE(guilds->IsMaster());
    EXPECT_EQ(guilds->State().MyRank(), GuildRank::Master);
    EXPECT_EQ(guilds->State().guild.name, "Ash \"<b>Wolves</b>\"");
    EXPECT_EQ(guilds->Contribution(), 120);
    const LocalServer::Seen seen = server.RequestsTo(STATE_PATH).back();
    EXPECT_EQ(seen.Header("Authorization"), "Bearer " + auth->IdToken());

    // A guildless reply, with or without an empty guild, is the browse view again.
    for (const char* guildless : {R"({"playerLevel": 25})", R"({"guild": {"id": ""}, "myRank": 2})"}) {
        // The second reply claims rank 2 with an empty guild id. Membership follows the id, so the
        // rank alone does not make a guild.
        server.Answer(STATE_PATH, 200, guildless);
        std::optional<bool> refreshed;
        guilds->RefreshState([&refreshed](bool ok) { refreshed = ok; });
        PlayUntil([&] { return refreshed.has_value(); }, 30);
        EXPECT_EQ(refreshed, true);
        EXPECT_FALSE(guilds->HasGuild()) << guildless;
    }
    // One change for each guildless reply since JoinGuild reset the count. The second is announced
    // although the cache held no guild by then.
    EXPECT_EQ(changes, 2);
}

TEST_F(GuildService, EveryFailureLeavesTheCacheAloneAndHandsTheCallerACode) {
    SignInGuest();
    JoinGuild();
    struct Case {
        int status;
        const char* body;
        const char* code;
        const char* logged;
    };
    // The server's code survives only when the body is JSON that names an error. HTML, JSON
    // without one, an empty body and a 200 that does not parse all become "network". The last
    // binding is called line so that it does not hide the fixture's log.
    for (auto [status, body, code, line] :
         {Case{409, R"({"error":"already_checked_in"})", "already_checked_in",
               "[Guild] POST /guild/checkin failed: already_checked_in (409)"},
          {500, "<html>oops</html>", "network", "[Guild] POST /guild/checkin failed: network (500)"},
          {400, R"({"status":"no"})", "network", "[Guild] POST /guild/checkin failed: network (400)"},
          {503, "", "network", "[Guild] POST /guild/checkin failed: network (503)"},
          {200, "[not a reply", "network", "[Guild] /guild/checkin returned unparseable JSON"}}) {
        server.Answer("/guild/checkin", status, body);
        auto outcome = Await<GuildCheckinResponse>([this](auto done) { guilds->CheckIn(std::move(done)); });
        ASSERT_TRUE(outcome->error) << body;
        EXPECT_EQ(outcome->error->error, code) << body;
        EXPECT_TRUE(logged.Contains(line)) << line;
    }
    // The number beside the code must survive as well, because the sentence for the player is
    // built from it.
    server.Answer("/guild/request-join", 403, R"({"error":"level_too_low","required":20})");
    auto join = Await<GuildSimpleResponse>([this](auto done) { guilds->RequestJoin("g2", std::move(done)); });
    ASSERT_TRUE(join->error);
    EXPECT_EQ(GuildJson::ErrorText(&*join->error), "Reach level 20 to create or join a guild.");
    EXPECT_EQ(join->error->required, 20);
    // Even "already_checked_in" does not set the flag: a refusal is never taken as news about the
    // state.
    EXPECT_FALSE(guilds->State().checkedInToday);
    EXPECT_EQ(guilds->Contribution(), 120);
    EXPECT_EQ(changes, 0);
}

TEST_F(GuildService, PartialRepliesEditTheCacheBeforeTheCallerHearsOfThem) {
    SignInGuest();
    JoinGuild();
    server.Answer("/guild/checkin", 200,
                  R"({"status":"ok","contributionGained":50,"contribution":170,"guildLevel":4,"guildExp":6010})");
    // Starts at -1 so that a completion that never ran cannot pass for one that ran before any
    // change.
    int changesHeard = -1;
    auto checkin = Await<GuildCheckinResponse>([this, &changesHeard](auto done) {
        // Wraps Await's completion to sample the counter at the moment of the call. A value of 1
        // means the cache was edited and announced first, so a caller may read State() from inside
        // its callback.
        guilds->CheckIn([this, &changesHeard, done](const GuildCheckinResponse* reply, const GuildErrorResponse* e) {
            changesHeard = changes;
            done(reply, e);
        });
    });
    ASSERT_TRUE(checkin->reply);
    EXPECT_EQ(changesHeard, 1);
    EXPECT_TRUE(guilds->State().checkedInToday);
    EXPECT_EQ(guilds->Contribution(), 170);
    EXPECT_EQ(guilds->State().guild.level, 4);
    EXPECT_EQ(guilds->State().guild.exp, 6010);

    // Markup and the ampersand must come back unchanged: the cache keeps the raw words.
    server.Answer("/guild/notice", 200, R"({"status":"ok","noticeTitle":"<i>New</i>","noticeBody":"Raid & rest"})");
    Await<GuildNoticeResponse>([this](auto done) { guilds->SetNotice("<i>New</i>", "Raid & rest", std::move(done)); });
    EXPECT_EQ(guilds->State().guild.noticeTitle, "<i>New</i>");
    EXPECT_EQ(guilds->State().guild.noticeBody, "Raid & rest");
    // The words go as JSON, whatever they hold.
    auto sent = json::Read<NoticeBody>(server.RequestsTo("/guild/notice").back().body);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->body, "Raid & rest");

    // A roster of three replaces the guild's count, whatever the guild said before.
    guilds->ApplyMembers(std::nullopt);
    // The check-in and the notice make two. Applying an absent roster changes nothing and
    // announces nothing.
    EXPECT_EQ(changes, 2);
    // The reply lists p4, whom the cache has never held, so finding p4 at the end proves that the
    // roster is taken from the reply and not made by striking p3 locally.
    server.Answer("/guild/member/kick", 200,
                  R"({"status":"ok","members":[{"playerId":"p1"},{"playerId":"p2"},{"playerId":"p4"}]})");
    Await<GuildMembersResponse>([this](auto done) { guilds->KickMember("p3", std::move(done)); });
    EXPECT_EQ(guilds->State().guild.memberCount, 3);
    ASSERT_TRUE(guilds->State().members);
    EXPECT_EQ(guilds->State().members->back().playerId, "p4");
    // The single state request is the one JoinGuild made.
    EXPECT_EQ(server.Count(STATE_PATH), 1) << "a kick needs no refresh";
}

TEST_F(GuildService, BossRepliesCarryTheTrueContributionAndANegativeHitSendsNone) {
    SignInGuest();
    JoinGuild();
    // Hit points travel as strings: 400000 left of 1000000 gives the fraction 0.4.
    server.Answer("/guild/boss/submit", 200,
                  R"({"boss":{"maxHp":"1000000","remainingHp":"400000"},"myDamage":"600000","contribution":180})");
    auto submitted =
        Await<GuildBossStateResponse>([this](auto done) { guilds->SubmitBossDamage(-50, std::move(done)); });
    EXPECT_EQ(server.RequestsTo("/guild/boss/submit").back().body, R"({"damage":"0"})");
    ASSERT_TRUE(submitted->reply);
    EXPECT_DOUBLE_EQ(submitted->reply->boss.HpFraction(), 0.4);
    EXPECT_EQ(guilds->Contribution(), 180);

    // Too large for 32 bits; sent as a string, it arrives with all its digits.
    Await<GuildBossStateResponse>([this](auto done) { guilds->SubmitBossDamage(9'000'000'000'123, std::move(done)); });
    EXPECT_EQ(server.RequestsTo("/guild/boss/submit").back().body, R"({"damage":"9000000000123"})");

    // A boss reply that leaves the contribution out says the player has none.
    server.Answer("/guild/boss/claim", 200, R"({"claimed":[0]})");
    Await<GuildBossStateResponse>([this](auto done) { guilds->ClaimBossMilestone(0, std::move(done)); });
    EXPECT_EQ(server.RequestsTo("/guild/boss/claim").back().body, R"({"milestoneIdx":0})");
    // The missing field reads as 0 and replaces the 180 cached above, so a boss reply is not
    // merged the way a partial edit would be.
    EXPECT_EQ(guilds->Contribution(), 0);
}

TEST_F(GuildService, WideActionsRebuildTheWholeStateAfterTheCallerHears) {
    SignInGuest();
    JoinGuild();
    struct Case {
        const char* path;
        const char* reply;
        std::function<void(GuildManager&, GuildManager::Done<GuildSimpleResponse>)> act;
        // State requests expected after the action. The two request-join rows differ only in the
        // reply: "pending" changes no membership and needs none, "joined" needs one.
        int refreshes;
    };
    const Case cases[] = {
        {"/guild/request-join", R"({"status":"pending"})",
         [](GuildManager& g, auto done) { g.RequestJoin("g2", std::move(done)); }, 0},
        {"/guild/request-join", R"({"status":"joined","guildId":"g2"})",
         [](GuildManager& g, auto done) { g.RequestJoin("g2", std::move(done)); }, 1},
        {"/guild/cancel-join", R"({"status":"ok"})",
         [](GuildManager& g, auto done) { g.CancelJoin("g2", std::move(done)); }, 0},
        {"/guild/auto-approve", R"({"status":"ok"})",
         [](GuildManager& g, auto done) { g.SetAutoApprove(true, std::move(done)); }, 1},
        {"/guild/request/reject", R"({"status":"ok"})",
         [](GuildManager& g, auto done) { g.RejectRequest("p9", std::move(done)); }, 0},
        {"/guild/leave", R"({"status":"left"})", [](GuildManager& g, auto done) { g.Leave(std::move(done)); }, 1},
    };
    for (const Case& c : cases) {
        // Requests add up over the rows, so each row measures from its own starting count.
        const int before = server.Count(STATE_PATH);
        server.Answer(c.path, 200, c.reply);
        if (c.refreshes > 0) server.Answer(STATE_PATH, 200, GUILD_STATE);
        int refreshesWhenHeard = -1;
        Await<GuildSimpleResponse>([&](auto done) {
            c.act(*guilds, [&, done](const GuildSimpleResponse* reply, const GuildErrorResponse* error) {
                refreshesWhenHeard = server.Count(STATE_PATH) - before;
                done(reply, error);
            });
        });
        // No refresh has reached the server when the caller hears. The next check runs after Await
        // has waited for the client to go idle, when the refresh must have been made.
        EXPECT_EQ(refreshesWhenHeard, 0) << c.path << " " << c.reply;
        EXPECT_EQ(server.Count(STATE_PATH) - before, c.refreshes) << c.path << " " << c.reply;
    }
    EXPECT_EQ(server.RequestsTo("/guild/auto-approve").back().body, R"({"enabled":true})");
    // An action without arguments still sends an empty JSON object.
    EXPECT_EQ(server.RequestsTo("/guild/leave").back().body, "{}");
    EXPECT_EQ(server.RequestsTo("/guild/cancel-join").back().body, R"({"guildId":"g2"})");

    // A transfer changes the player's own rank: the roster first, then the whole state.
    server.Answer("/guild/member/transfer", 200,
                  R"({"members":[{"playerId":"p1","rank":0},{"playerId":"p2","rank":2}]})");
    server.Answer(STATE_PATH, 200, R"({"guild":{"id":"g1","memberCount":2},"myRank":0})");
    Await<GuildMembersResponse>([this](auto done) { guilds->TransferMaster("p2", std::move(done)); });
    EXPECT_EQ(guilds->State().guild.memberCount, 2);
    PlayUntil([this] { return !guilds->IsMaster(); }, 30);
    EXPECT_FALSE(guilds->IsMaster());
    EXPECT_EQ(server.RequestsTo("/guild/member/transfer").back().body, R"({"playerId":"p2"})");
}

TEST_F(GuildService, TheListSearchGoesTrimmedAndEscapedIntoTheQuery) {
    SignInGuest();
    struct Case {
        const char* search;
        int page;
        const char* path;
    };
    // Escaping & and = keeps "a&page=9" inside the search instead of adding a second page
    // parameter. Accented letters are escaped byte by byte as UTF-8, so É becomes %C3%89, and a
    // negative page is raised to 0.
    for (auto [search, page, path] : {Case{"", 0, "/guild/list?q=&page=0"},
                                      {"  Ash Wolves ", 2, "/guild/list?q=Ash%20Wolves&page=2"},
                                      {"a&page=9", -3, "/guild/list?q=a%26page%3D9&page=0"},
                                      {"Ébène%", 1, "/guild/list?q=%C3%89b%C3%A8ne%25&page=1"}}) {
        // Scripted under the full path with its query, so receiving this guild shows that the
        // query was built as expected.
        server.Answer(path, 200, R"({"guilds":[{"id":"g7","name":"Seven","memberCount":20}]})");
        auto listed = Await<GuildListResponse>(
            [this, search, page](auto done) { guilds->FetchList(search, page, std::move(done)); });
        ASSERT_TRUE(listed->reply) << path;
        ASSERT_EQ(listed->reply->guilds.size(), 1u);
        // The reply gives no member limit; 20 members count as full by the default.
        EXPECT_TRUE(listed->reply->guilds[0].IsFull());
    }
}

TEST_F(GuildService, AFoundingIsASettlementWhoseBalancesReachTheWallet) {
    SignInGuest();
    SetWallet(900, 7000, 40);
    server.Answer("/guild/create", 200,
                  R"({"status":"created","guildId":"g9","name":"Ember","gold":900,"diamond":2000,"crystal":40})");
    // The founding reply carries only the id, name and balances. The guild itself reaches the
    // cache through the refresh that follows, answered here.
    server.Answer(STATE_PATH, 200, R"({"guild":{"id":"g9","name":"Ember","memberCount":1},"myRank":2})");
    auto created = Await<GuildCreateResponse>([this](auto done) { guilds->Create("Ember", 3, std::move(done)); });
    ASSERT_TRUE(created->reply);
    // The reply states the balance left, not the price: 7000 before, 2000 after.
    EXPECT_EQ(hero->stats.diamond, 2000);
    const LocalServer::Seen seen = server.RequestsTo("/guild/create").back();
    EXPECT_FALSE(seen.Header(SETTLEMENT_HEADER).empty());
    const auto body = json::Read<CreateBody>(seen.body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->name, "Ember");
    EXPECT_EQ(body->iconId, 3);
    // The record went up just before the founding, which is paid from it.
    const std::vector<std::string> paths = server.Paths();
    const auto founding = std::ranges::find(paths, "/guild/create");
    // Guards the step back from founding below, which needs an element before it.
    ASSERT_NE(founding, paths.begin());
    EXPECT_EQ(*(founding - 1), "/player/save");
    PlayUntil([this] { return guilds->HasGuild(); }, 30);
    EXPECT_EQ(guilds->State().guild.name, "Ember");

    server.Answer("/guild/create", 402, R"({"error":"not_enough_diamond","needed":5000})");
    auto refused = Await<GuildCreateResponse>([this](auto done) { guilds->Create("Ember2", 0, std::move(done)); });
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(GuildJson::ErrorText(&*refused->error), "Not enough diamonds. You need 5,000.");
    // The refusal names 5,000 as needed, yet nothing is deducted from the 2000.
    EXPECT_EQ(hero->stats.diamond, 2000);
}

TEST_F(GuildService, ASuccessReplyMissingABalanceIsANetworkFailureAndLeavesTheWalletAlone) {
    SignInGuest();
    SetWallet(900, 7000, 40);
    // Crystal is left out. The reply is rejected as a whole, so the diamond balance it does carry
    // is not applied either and stays at 7000.
    server.Answer("/guild/create", 200,
                  R"({"status":"created","guildId":"g9","name":"Ember","gold":900,"diamond":2000})");
    auto created = Await<GuildCreateResponse>([this](auto done) { guilds->Create("Ember", 0, std::move(done)); });
    ASSERT_TRUE(created->error);
    EXPECT_EQ(created->error->error, "network");
    EXPECT_EQ(hero->stats.diamond, 7000);
    EXPECT_EQ(hero->stats.crystal, 40);

    JoinGuild();
    // Here gold is the missing balance, and the treasury claim follows the same rule despite its
    // "ok".
    server.Answer("/guild/treasury/claim", 200, R"({"status":"ok","gifts":[],"diamond":150,"crystal":5})");
    auto claimed =
        Await<GuildTreasuryClaimResponse>([this](auto done) { guilds->ClaimTreasuryNode(0, std::move(done)); });
    ASSERT_TRUE(claimed->error);
    EXPECT_EQ(claimed->error->error, "network");
}

TEST_F(GuildService, AFoundingWithoutAHeroStillStandsAndSaysTheSpendWasNotAppliedHere) {
    SignInGuest();
    SetWallet(0, 7000, 0);
    // With the hero destroyed there is no wallet to write the balances to. The founding still
    // succeeds for the caller, the log records the skipped spend and the refresh brings the guild.
    Destroy(hero->Owner());
    Step();
    server.Answer("/guild/create", 200, R"({"status":"created","guildId":"g9","gold":0,"diamond":2000,"crystal":0})");
    server.Answer(STATE_PATH, 200, R"({"guild":{"id":"g9"},"myRank":2})");
    auto created = Await<GuildCreateResponse>([this](auto done) { guilds->Create("Ember", 0, std::move(done)); });
    ASSERT_TRUE(created->reply);
    EXPECT_TRUE(logged.Contains("[Guild] No hero: the guild's diamond spend was not applied locally"));
    EXPECT_TRUE(guilds->HasGuild());
}

TEST_F(GuildService, SignOutForgetsTheGuildAndAReplyMeantForTheAccountBefore) {
    SignInGuest();
    JoinGuild();
    server.Answer(STATE_PATH, 200, GUILD_STATE);
    std::optional<bool> refreshed;
    guilds->RefreshState([&refreshed](bool ok) { refreshed = ok; });
    // Raised while the refresh is still under way. The cache empties within this call, as the
    // checks right after it show without a frame being played.
    CirrelAuthManager::SignedOut().Raise();
    EXPECT_FALSE(guilds->HasGuild());
    EXPECT_EQ(guilds->Contribution(), 0);
    EXPECT_EQ(changes, 1);
    PlayUntil([&] { return refreshed.has_value(); }, 30);
    // The waiting caller is still answered, with false, and the guild in the late reply is not
    // stored. The request also has to count itself out, or the client would stay busy.
    EXPECT_EQ(refreshed, false);
    EXPECT_FALSE(guilds->HasGuild());
    EXPECT_FALSE(guilds->IsBusy());
}

} // namespace
} // namespace ostras
