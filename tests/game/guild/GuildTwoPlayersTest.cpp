#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/Json.h"
#include "game/guild/GuildManager.h"
#include "rules/frame/ServerLogin.h"
#include "rules/frame/Settlement.h"
#include "rules/frame/SignIn.h"
#include "rules/guild/GuildRecords.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// A guild played by the game's own client and by other accounts beside it, all on the real local server: the
/// game's player founds the guild, and the others apply, take it over and join it later.
class GuildTwoPlayers : public LiveOpsFixture {
protected:
    /// Another account, as its own device drives it.
    struct Other {
        std::string uid;
        std::string idToken;
    };

    void SetUp() override {
        LiveOpsFixture::SetUp();
        server.UseGuild(Tables());
        LaunchWithHero();
        guilds = &Object::Create("GuildManager").Add<GuildManager>();
        Step();
        SignInGuest();
    }

    /// The game's rules and pool, with the boss's five milestones and the treasury's first node.
    static GuildTables Tables() {
        GuildTables guild;
        guild.boss.milestones = {0.1f, 0.25f, 0.5f, 0.75f, 1.0f};
        guild.boss.milestoneReward = 200;
        guild.treasury.cap = 5000;
        guild.treasury.packPoints = {{"crystal1000", 100}};
        guild.treasury.nodes = {{.threshold = 100, .gifts = {{"diamond", 50}, {"gold", 20000}}}};
        return guild;
    }

    /// Another player of that name and level, who has uploaded a record saying so.
    Other NewPlayer(const std::string& name, int level) {
        const auto guest = json::Read<SignInReply>(server.Call("POST", "/identity/guest", "{}", {}).body);
        EXPECT_TRUE(guest);
        const std::string device = "device-" + name;
        const auto login = json::Read<ServerLoginResponse>(
            server
                .Call("POST", "/auth/login", fmt::format(R"({{"deviceId":"{}","appVersion":"1.0.0"}})", device),
                      guest->idToken)
                .body);
        EXPECT_TRUE(login);
        const std::string save =
            fmt::format(R"({{"saveData":{{"heroName":"{}","level":{}}},"requestId":"save-{}","deviceId":"{}",)"
                        R"("sessionToken":"{}"}})",
                        name, level, name, device, login->sessionToken);
        EXPECT_EQ(server.Call("POST", "/player/save", save, guest->idToken).status, 200);
        return {.uid = login->uid, .idToken = guest->idToken};
    }

    server::Response As(const Other& other, const std::string& path, const std::string& body = "{}",
                        std::vector<std::pair<std::string, std::string>> headers = {}) {
        return server.Call("POST", path, body, other.idToken, std::move(headers));
    }
    static std::string CodeOf(const server::Response& response) {
        const auto refusal = json::Read<GuildErrorResponse>(response.body);
        return refusal ? refusal->error : response.body;
    }

    /// Runs one of the client's operations to its completion; the refusal's code, or empty on success.
    template <class Reply>
    std::pair<std::optional<Reply>, std::string> Run(const std::function<void(GuildManager::Done<Reply>)>& start) {
        auto done = std::make_shared<bool>(false);
        auto reply = std::make_shared<std::optional<Reply>>();
        auto code = std::make_shared<std::string>();
        start([done, reply, code](const Reply* answer, const GuildErrorResponse* error) {
            *done = true;
            if (answer) *reply = *answer;
            if (error) *code = error->error;
        });
        PlayUntil([this, done] { return *done && !guilds->IsBusy(); }, 30);
        EXPECT_TRUE(*done);
        return {*reply, *code};
    }

    /// The game's player, at level 30 with 6,000 diamonds, founds "Ashkeep".
    std::string Found() {
        partners->record = R"({"heroName":"Ashka","level":30,"gold":0,"diamond":6000,"crystal":0})";
        HoldWallet(0, 6000, 0);
        auto [created, code] =
            Run<GuildCreateResponse>([this](auto done) { guilds->Create("Ashkeep", 2, std::move(done)); });
        EXPECT_EQ(code, "");
        EXPECT_TRUE(created);
        return created ? created->guildId : std::string();
    }

    /// That player's row of a reply's member list, if the reply has a list and the player is on it.
    static std::optional<GuildMemberInfo> MemberOf(const std::optional<std::vector<GuildMemberInfo>>& members,
                                                   const std::string& playerId) {
        if (members)
            for (const GuildMemberInfo& member : *members)
                if (member.playerId == playerId) return member;
        return std::nullopt;
    }

    Ref<GuildManager> guilds;
};

TEST_F(GuildTwoPlayers, TheFounderAcceptsPromotesAndHandsOverAndIsThenRefusedWhatOnlyTheMasterMay) {
    const std::string guildId = Found();
    ASSERT_FALSE(guildId.empty());
    EXPECT_EQ(hero->stats.diamond, 1000);
    EXPECT_TRUE(guilds->IsMaster());

    const Other brann = NewPlayer("Brann", 25);
    EXPECT_EQ(As(brann, "/guild/request-join", fmt::format(R"({{"guildId":"{}"}})", guildId)).status, 200);
    auto [requests, listCode] =
        Run<GuildRequestListResponse>([this](auto done) { guilds->FetchRequests(std::move(done)); });
    ASSERT_TRUE(requests);
    ASSERT_EQ(requests->requests.size(), 1u);
    EXPECT_EQ(requests->requests[0].playerId, brann.uid);
    EXPECT_EQ(requests->requests[0].level, 25);

    auto [accepted, acceptCode] =
        Run<GuildMembersResponse>([this, &brann](auto done) { guilds->AcceptRequest(brann.uid, std::move(done)); });
    ASSERT_TRUE(accepted) << acceptCode;
    ASSERT_TRUE(MemberOf(accepted->members, brann.uid));
    EXPECT_EQ(MemberOf(accepted->members, brann.uid)->Rank(), GuildRank::Member);

    auto [promoted, promoteCode] =
        Run<GuildMembersResponse>([this, &brann](auto done) { guilds->PromoteToElder(brann.uid, std::move(done)); });
    ASSERT_TRUE(promoted) << promoteCode;
    EXPECT_EQ(MemberOf(promoted->members, brann.uid)->Rank(), GuildRank::Elder);

    auto [handed, handCode] =
        Run<GuildMembersResponse>([this, &brann](auto done) { guilds->TransferMaster(brann.uid, std::move(done)); });
    ASSERT_TRUE(handed) << handCode;
    EXPECT_EQ(MemberOf(handed->members, brann.uid)->Rank(), GuildRank::Master);
    // The follow-up refresh has landed: the founder is a plain member of the guild now.
    EXPECT_TRUE(guilds->HasGuild());
    EXPECT_FALSE(guilds->IsMaster());
    EXPECT_EQ(guilds->State().myRank, static_cast<int32_t>(GuildRank::Member));

    // Whatever the client would or would not offer, the server refuses a member each of the master's requests.
    const Other cato = NewPlayer("Cato", 22);
    ASSERT_EQ(As(cato, "/guild/request-join", fmt::format(R"({{"guildId":"{}"}})", guildId)).status, 200);
    using Refusal = std::pair<const char*, std::function<std::string()>>;
    const std::vector<Refusal> refusals = {
        {"accept",
         [&] {
             return Run<GuildMembersResponse>([&](auto done) { guilds->AcceptRequest(cato.uid, std::move(done)); })
                 .second;
         }},
        {"kick",
         [&] {
             return Run<GuildMembersResponse>([&](auto done) { guilds->KickMember(brann.uid, std::move(done)); })
                 .second;
         }},
        {"notice",
         [&] {
             return Run<GuildNoticeResponse>([&](auto done) { guilds->SetNotice("Mine", "now", std::move(done)); })
                 .second;
         }},
        {"auto-approve",
         [&] {
             return Run<GuildSimpleResponse>([&](auto done) { guilds->SetAutoApprove(true, std::move(done)); }).second;
         }},
        {"promote",
         [&] {
             return Run<GuildMembersResponse>([&](auto done) { guilds->PromoteToElder(brann.uid, std::move(done)); })
                 .second;
         }},
    };
    for (const auto& [what, attempt] : refusals) EXPECT_EQ(attempt(), "not_master") << what;
    // Nothing of it went through: the applicant still waits, the new master keeps the guild.
    const server::Response stillWaiting = server.Call("GET", "/guild/requests", "", brann.idToken);
    const auto waiting = json::Read<GuildRequestListResponse>(stillWaiting.body);
    ASSERT_TRUE(waiting) << stillWaiting.body;
    ASSERT_EQ(waiting->requests.size(), 1u);
    EXPECT_EQ(waiting->requests[0].playerId, cato.uid);
}

TEST_F(GuildTwoPlayers, ADayOfTheGuildCheckInBossMilestoneAndTreasuryOnlyForThoseWhoWereThere) {
    const std::string guildId = Found();
    ASSERT_FALSE(guildId.empty());

    auto [checkedIn, checkCode] = Run<GuildCheckinResponse>([this](auto done) { guilds->CheckIn(std::move(done)); });
    ASSERT_TRUE(checkedIn) << checkCode;
    EXPECT_EQ(checkedIn->contribution, 50);
    EXPECT_EQ(Run<GuildCheckinResponse>([this](auto done) { guilds->CheckIn(std::move(done)); }).second,
              "already_checked_in");
    EXPECT_EQ(guilds->Contribution(), 50);

    // One run of 6,000,000 reaches the first milestone (a tenth of the 50M pool); two sweeps repeat it, and the day
    // has no fourth attempt.
    auto [ran, runCode] =
        Run<GuildBossStateResponse>([this](auto done) { guilds->SubmitBossDamage(6'000'000, std::move(done)); });
    ASSERT_TRUE(ran) << runCode;
    EXPECT_EQ(ran->attemptsUsed, 1);
    EXPECT_EQ(ran->MyDamage(), 6'000'000);
    EXPECT_TRUE(ran->IsUnlocked(0));
    EXPECT_FALSE(ran->IsUnlocked(1));
    for (int sweep = 2; sweep <= 3; ++sweep) {
        auto [swept, sweepCode] =
            Run<GuildBossStateResponse>([this](auto done) { guilds->SweepBoss(std::move(done)); });
        ASSERT_TRUE(swept) << sweepCode;
        EXPECT_EQ(swept->attemptsUsed, sweep);
        EXPECT_EQ(swept->MyDamage(), 6'000'000 * sweep);
    }
    EXPECT_EQ(
        Run<GuildBossStateResponse>([this](auto done) { guilds->SubmitBossDamage(1'000, std::move(done)); }).second,
        "no_attempts_left");
    EXPECT_EQ(Run<GuildBossStateResponse>([this](auto done) { guilds->SweepBoss(std::move(done)); }).second,
              "no_attempts_left");

    const int32_t beforeClaim = guilds->Contribution();
    auto [claimed, claimCode] =
        Run<GuildBossStateResponse>([this](auto done) { guilds->ClaimBossMilestone(0, std::move(done)); });
    ASSERT_TRUE(claimed) << claimCode;
    EXPECT_TRUE(claimed->IsClaimed(0));
    EXPECT_EQ(claimed->contribution, beforeClaim + 200);
    EXPECT_EQ(guilds->Contribution(), beforeClaim + 200);
    EXPECT_EQ(Run<GuildBossStateResponse>([this](auto done) { guilds->ClaimBossMilestone(0, std::move(done)); }).second,
              "already_claimed");

    // A member there when a crystal pack fills the treasury claims its first node once; one who joins afterwards
    // cannot claim it at all.
    const Other brann = NewPlayer("Brann", 25);
    ASSERT_EQ(As(brann, "/guild/request-join", fmt::format(R"({{"guildId":"{}"}})", guildId)).status, 200);
    ASSERT_TRUE(Run<GuildMembersResponse>([this, &brann](auto done) {
                    guilds->AcceptRequest(brann.uid, std::move(done));
                }).first);
    Play(1);
    ASSERT_TRUE(server.Operator().Pack(brann.uid, "crystal1000"));
    Play(1);
    const Other cato = NewPlayer("Cato", 22);
    ASSERT_EQ(As(cato, "/guild/request-join", fmt::format(R"({{"guildId":"{}"}})", guildId)).status, 200);
    ASSERT_TRUE(Run<GuildMembersResponse>([this, &cato](auto done) {
                    guilds->AcceptRequest(cato.uid, std::move(done));
                }).first);

    int settlement = 0;
    const auto claim = [&](const Other& who) {
        return As(who, "/guild/treasury/claim", R"({"nodeIdx":0})",
                  {{SETTLEMENT_HEADER, fmt::format("6f1b3a0e-0000-4000-8000-{:012}", ++settlement)}});
    };
    const server::Response first = claim(brann);
    ASSERT_EQ(first.status, 200) << first.body;
    const auto paid = json::Read<GuildTreasuryClaimResponse>(first.body);
    ASSERT_TRUE(paid);
    // The record Brann uploaded held no diamonds: the node's 50 are all there is now.
    EXPECT_EQ(paid->diamond, 50);
    EXPECT_EQ(CodeOf(claim(brann)), "already_claimed");

    const server::Response late = claim(cato);
    EXPECT_EQ(late.status, 403);
    EXPECT_EQ(CodeOf(late), "unlocked_before_join");
    const auto treasury =
        json::Read<GuildTreasuryResponse>(server.Call("GET", "/guild/treasury", "", cato.idToken).body);
    ASSERT_TRUE(treasury);
    ASSERT_FALSE(treasury->nodes.empty());
    EXPECT_TRUE(treasury->nodes[0].unlocked);
    EXPECT_TRUE(treasury->nodes[0].unlockedBeforeJoin);
    EXPECT_FALSE(treasury->nodes[0].claimable);
}

} // namespace
} // namespace ostras
