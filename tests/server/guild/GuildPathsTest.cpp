/*
 * Drives the guild endpoints through the harness as a client would and checks the replies, the
 * error codes and, where a reply could hide something, the rows in the database. Two plain tests
 * cover the query decoder and the weekly turn; the rest share GuildPathsTest, whose clock reads
 * Monday 2026-03-02 10:00 UTC at the start and moves on in seconds when a test calls Advance.
 * Players are created with a level and a wallet, found or join a guild, and are then read back
 * through State. Several tests write level, exp or guilds straight into the tables, to reach a
 * state that would take many requests.
 */
#include "server/guild/GuildPaths.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/http/Query.h"
#include "tests/server/guild/GuildHarness.h"

namespace ostras::server {
namespace {

class GuildPathsTest : public GuildHarness {};

// Keeps the order of the reply, so a comparison with a literal vector checks the sorting as well
// as the content.
std::vector<std::string> Names(const GuildListResponse& list) {
    std::vector<std::string> names;
    for (const GuildListEntry& entry : list.guilds) names.push_back(entry.name);
    return names;
}

// Answers -1 for a player who is not on the roster, which no rank equals. A plain member has rank
// 0, so a 0 here could not stand for absence.
int32_t RankIn(const std::vector<GuildMemberInfo>& roster, std::string_view uid) {
    for (const GuildMemberInfo& member : roster)
        if (member.playerId == uid) return member.rank;
    return -1;
}

// Three outcomes are told apart: a decoded value, no such parameter, and a text that cannot be
// decoded. An empty value such as "q=" is present, so it must not read as nullopt.
TEST(GuildQuery, DecodesTheNamedParameter) {
    struct Case {
        const char* target;
        const char* name;
        std::optional<std::string> value;
        bool fails;
    };
    for (const auto& [target, name, value, fails] : {
             // The parameter is found by its whole name wherever it stands, so "qq=1" does not
             // answer for "q". "%20" and "+" both become a space. The last three cases fail for
             // different reasons: an escape cut short, digits that are not hexadecimal, and a byte
             // that is well escaped but is not valid UTF-8.
             Case{"/guild/list?q=Iron%20Wall&page=2", "q", "Iron Wall", false},
             {"/guild/list?q=Iron%20Wall&page=2", "page", "2", false},
             {"/guild/list?page=1&q=a+b", "q", "a b", false},
             {"/guild/list?q=%E2%82%AC%25", "q", "\u20ac%", false},
             {"/guild/list?q=", "q", "", false},
             {"/guild/list?qq=1", "q", std::nullopt, false},
             {"/guild/list", "q", std::nullopt, false},
             {"/guild/list?q=%2", "q", std::nullopt, true},
             {"/guild/list?q=%zz", "q", std::nullopt, true},
             {"/guild/list?q=%FF", "q", std::nullopt, true},
         }) {
        Result<std::optional<std::string>> read = QueryParameter(target, name);
        EXPECT_EQ(!read, fails) << target;
        // The value is compared only when the read succeeded; in the failing cases the nullopt is
        // just a filler.
        if (read) EXPECT_EQ(*read, value) << target;
    }
}

// The turn itself already belongs to the new week, so the answer is strictly later than now.
// Monday 08:59 gives 09:00 the same day, while Monday 09:00 sharp gives the Monday after.
TEST(GuildWeek, TurnsOnMondayAtNineUtc) {
    struct Case {
        DateTime now;
        DateTime next;
    };
    for (const auto& [now, next] : {
             Case{*DateTime::FromCalendar(2026, 3, 2, 10), *DateTime::FromCalendar(2026, 3, 9, 9)},
             {*DateTime::FromCalendar(2026, 3, 2, 8, 59), *DateTime::FromCalendar(2026, 3, 2, 9)},
             {*DateTime::FromCalendar(2026, 3, 8, 23), *DateTime::FromCalendar(2026, 3, 9, 9)},
             {*DateTime::FromCalendar(2026, 3, 2, 9), *DateTime::FromCalendar(2026, 3, 9, 9)},
         })
        EXPECT_EQ(NextGuildWeek(now), next) << now.ToIso8601();
}

TEST_F(GuildPathsTest, HouseGuildsOpenOnceAndAGuildlessStateIsStillAnswered) {
    Open();
    Player player = NewGuildPlayer(R"({"level":7})");
    // Counted by the house flag, so a house guild inserted a second time would show as more than
    // 2.
    EXPECT_EQ(Count("SELECT count(*) FROM guilds WHERE house = 1"), 2);

    // A player of level 7 is too low to found or join, yet the state still brings the limits and
    // prices the client has to show.
    const GuildStateResponse state = State(player);
    EXPECT_FALSE(state.HasGuild());
    EXPECT_EQ(state.playerLevel, 7);
    EXPECT_EQ(state.minLevel, 20);
    EXPECT_EQ(state.createCostDiamond, 5000);
    // An empty text means that no wait is running.
    EXPECT_EQ(state.rejoinAt, "");
    // The clock stands at Monday 10:00, an hour past this week's turn, so the next one is a full
    // calendar week on, on the 9th.
    EXPECT_EQ(state.weeklyResetAt, "2026-03-09T09:00:00Z");
    // Without a guild the roster is absent altogether, not an empty list.
    EXPECT_FALSE(state.members);

    // An empty search matches every guild, so both house guilds come back.
    const auto list = Read<GuildListResponse>(Get("/guild/list?q=&page=0", player.device.idToken));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"House Shut", "House Open"}));
    EXPECT_EQ(list.guilds[1].id, "house-open");
    // The one that always has room never reads as full.
    EXPECT_FALSE(list.guilds[1].IsFull());
}

TEST_F(GuildPathsTest, FoundingChecksLevelNameAndDiamondsAndPaysFromTheStoredWallet) {
    Player founder = NewGuildPlayer();
    // Each refused player fails a single condition: this one has diamonds to spare but is one
    // level short of 20.
    Player low = NewGuildPlayer(R"({"level":19,"diamond":9000})");
    // High enough in level, but one diamond short of the 5000 that founding costs.
    Player poor = NewGuildPlayer(R"({"level":30,"diamond":4999})");

    Response tooLow = Found(low, "Ironwall");
    EXPECT_EQ(Code(tooLow), "level_too_low");
    EXPECT_EQ(Read<GuildErrorResponse>(tooLow).required, 20);
    Response broke = Found(poor, "Ironwall");
    EXPECT_EQ(Code(broke), "not_enough_diamond");
    EXPECT_EQ(Read<GuildErrorResponse>(broke).needed, 5000);

    struct Case {
        const char* name;
        const char* code;
    };
    // Each name breaks a rule with a code of its own. Three accented letters get past the length
    // check and fail on their characters, so three is long enough, while the 21 letters from a to
    // u are too many. A space is reported apart from other invalid characters, and a banned word
    // is found inside a longer name whatever its case.
    for (const auto& [name, code] : {
             // Two characters of four bytes are still too short; lengths count characters.
             Case{"\u00e9\u00e9", "name_too_short"},
             {"ab", "name_too_short"},
             {"abcdefghijklmnopqrstu", "name_too_long"},
             {"Iron Wall", "name_has_space"},
             {"Iron_Wall", "name_invalid_chars"},
             {"\u00e9\u00e9\u00e9", "name_invalid_chars"},
             {"TheADMINs", "name_banned"},
         })
        EXPECT_EQ(Code(Found(founder, name)), code) << name;

    // The refused names above cost nothing: the price of 5000 is taken once, and 1000 diamonds
    // remain.
    Response founded = Found(founder, "Ironwall");
    ASSERT_EQ(founded.status, 200) << founded.body;
    const auto reply = Read<GuildCreateResponse>(founded);
    EXPECT_EQ(reply.diamond, 1000);
    EXPECT_EQ(reply.gold, 300);
    EXPECT_EQ(reply.crystal, 7);
    EXPECT_EQ(reply.name, "Ironwall");

    const GuildStateResponse state = State(founder);
    EXPECT_EQ(state.guild.id, reply.guildId);
    EXPECT_EQ(state.guild.iconId, 3);
    EXPECT_EQ(state.guild.memberCap, 2);
    EXPECT_TRUE(state.IsMaster());
    // An ASSERT, because the lines after it dereference the roster.
    ASSERT_TRUE(state.members);
    EXPECT_EQ(state.members->size(), 1u);
    EXPECT_EQ(state.members->front().name, founder.device.heroName);
    EXPECT_EQ(state.members->front().level, 25);

    // The founder now holds only 1000 diamonds, yet hears that they already have a guild, so
    // membership is checked before the price.
    EXPECT_EQ(Code(Found(founder, "Another")), "already_in_guild");
    Player rival = NewGuildPlayer();
    // Names are unique without regard to case; "IRONWALL" collides with "Ironwall".
    EXPECT_EQ(Code(Found(rival, "IRONWALL")), "name_taken");
}

// A settlement is an operation with an id that the client can later report as lost, and the server
// then takes it back. Both outcomes for a founding are checked here: the guild vanishes while the
// founder is alone in it, and passes to someone else once others have joined.
TEST_F(GuildPathsTest, ALostFoundingIsUndoneWithoutAWait) {
    Player founder = NewGuildPlayer();
    std::string settlement;
    // The third argument receives the settlement id, which the next request sends back in its
    // header.
    ASSERT_EQ(Found(founder, "Lostguild", &settlement).status, 200);

    // The next request names the founding as lost: the founder is guildless again and may simply ask again.
    Response later = Send("GET", "/guild/state", {}, founder.device.idToken, {{LOST_SETTLEMENTS_HEADER, settlement}});
    ASSERT_EQ(later.status, 200) << later.body;
    const auto state = Read<GuildStateResponse>(later);
    EXPECT_FALSE(state.HasGuild());
    // An ordinary leave would set a time here; an undone founding must not.
    EXPECT_EQ(state.rejoinAt, "");
    EXPECT_EQ(Count("SELECT count(*) FROM guilds WHERE house = 0"), 0);
    std::string founding;
    // Succeeds only if the undoing gave back both the name and the price: the 1000 diamonds left
    // by the first founding would not pay for a second.
    ASSERT_EQ(Found(founder, "Lostguild", &founding).status, 200);

    // Undone once others have joined, the founding counts as the founder leaving: the guild stays with one master.
    Player member = NewGuildPlayer();
    Player elder = NewGuildPlayer();
    const std::string guild = State(founder).guild.id;
    // With automatic approval on, request-join seats the player at once and no accept call is
    // needed.
    ASSERT_EQ(GuildPost(founder, "/guild/auto-approve", R"({"enabled":true})").status, 200);
    ASSERT_EQ(ToGuild(member, "/guild/request-join", guild).status, 200);
    // A guild at level 1 has two seats and this one needs three, so the level is raised directly.
    Exec("UPDATE guilds SET level = 2 WHERE id = ?", guild);
    // A minute apart, so that the elder is the later of the two to join. If the place went by
    // joining time alone, the plain member would get it.
    Advance(60);
    Renew(founder);
    Renew(elder);
    ASSERT_EQ(ToGuild(elder, "/guild/request-join", guild).status, 200);
    ASSERT_EQ(ToPlayer(founder, "/guild/member/promote", elder).status, 200);
    // Any request can carry the header; here it travels with an empty save.
    ASSERT_EQ(Save(founder.device, "{}", {{LOST_SETTLEMENTS_HEADER, founding}}).status, 200);
    EXPECT_FALSE(State(founder).HasGuild());
    EXPECT_TRUE(State(elder).IsMaster());
    EXPECT_EQ(State(member).guild.memberCount, 2);
    // Read from the table, since a second master row would not show in the replies checked above.
    EXPECT_EQ(Count("SELECT count(*) FROM guild_members WHERE guild_id = ? AND rank = 2", guild), 1);
}

// Follows one applicant from request to master. The order matters, because each refusal depends on
// the rank the applicant holds at that moment: none, member, then elder.
TEST_F(GuildPathsTest, AnApplicantIsAcceptedPromotedAndMadeMasterWhileOthersAreRefused) {
    Player master = NewGuildPlayer();
    Player applicant = NewGuildPlayer();
    const std::string guild = FoundOk(master, "Ironwall");

    Response asked = ToGuild(applicant, "/guild/request-join", guild);
    ASSERT_EQ(asked.status, 200) << asked.body;
    EXPECT_EQ(Read<GuildSimpleResponse>(asked).status, "requested");
    // The open request shows on both sides: as a guild id in the applicant's state, and as a count
    // in the master's.
    EXPECT_EQ(State(applicant).pendingRequests, std::vector<std::string>{guild});
    EXPECT_EQ(State(master).requestCount, 1);
    const auto listed = Read<GuildListResponse>(Get("/guild/list?q=iron", applicant.device.idToken));
    ASSERT_EQ(listed.guilds.size(), 1u);
    EXPECT_TRUE(listed.guilds[0].requestSent);

    // Only the master answers.
    EXPECT_EQ(Code(Get("/guild/requests", applicant.device.idToken)), "not_in_guild");
    const auto requests = Read<GuildRequestListResponse>(Get("/guild/requests", master.device.idToken));
    ASSERT_EQ(requests.requests.size(), 1u);
    EXPECT_EQ(requests.requests[0].playerId, applicant.device.uid);
    // The index shown to the client starts at 1, not 0.
    EXPECT_EQ(requests.requests[0].index, 1);
    Response accepted = ToPlayer(master, "/guild/request/accept", applicant);
    ASSERT_EQ(accepted.status, 200) << accepted.body;
    // Accepting answers with the roster as it now stands, the new member included.
    EXPECT_EQ(Read<GuildMembersResponse>(accepted).members->size(), 2u);
    EXPECT_EQ(State(master).requestCount, 0);

    // A member's and an elder's master-only requests are refused.
    for (const char* path : {"/guild/member/promote", "/guild/member/kick", "/guild/member/transfer"})
        EXPECT_EQ(Code(ToPlayer(applicant, path, master)), "not_master") << path;
    EXPECT_EQ(Code(GuildPost(applicant, "/guild/notice", R"({"title":"x","body":"y"})")), "not_master");
    EXPECT_EQ(Code(GuildPost(applicant, "/guild/auto-approve", R"({"enabled":true})")), "not_master");
    // The same request was refused with "not_in_guild" before the applicant was accepted; now that
    // they belong to the guild, their rank is the reason.
    EXPECT_EQ(Code(Get("/guild/requests", applicant.device.idToken)), "not_master");

    // Only an elder can be demoted. A plain member is already at the bottom, and gets an error,
    // not a silent success.
    EXPECT_EQ(Code(ToPlayer(master, "/guild/member/demote", applicant)), "not_elder");
    ASSERT_EQ(ToPlayer(master, "/guild/member/promote", applicant).status, 200);
    EXPECT_EQ(Code(ToPlayer(master, "/guild/member/promote", applicant)), "already_elder");
    // The applicant is an elder by now, and that rank still gives no right to remove anyone.
    EXPECT_EQ(Code(ToPlayer(applicant, "/guild/member/kick", master)), "not_master");
    EXPECT_EQ(Code(ToPlayer(master, "/guild/member/kick", master)), "cannot_target_self");
    Player stranger = NewGuildPlayer();
    // The target has to belong to the master's own guild; that the player exists is not enough.
    EXPECT_EQ(Code(ToPlayer(master, "/guild/member/promote", stranger)), "member_not_found");

    // A master with others in the guild must hand over before leaving.
    EXPECT_EQ(Code(GuildPost(master, "/guild/leave")), "master_must_transfer");
    Response handed = ToPlayer(master, "/guild/member/transfer", applicant);
    ASSERT_EQ(handed.status, 200) << handed.body;
    // Held by value, because the response it is read from is a temporary that ends with this
    // statement.
    const auto roster = *Read<GuildMembersResponse>(handed).members;
    EXPECT_EQ(RankIn(roster, applicant.device.uid), 2);
    // The former master becomes a plain member, not an elder.
    EXPECT_EQ(RankIn(roster, master.device.uid), 0);
    // A transfer changes two rows. Exactly one master must be left, neither two nor none.
    EXPECT_EQ(Count("SELECT count(*) FROM guild_members WHERE guild_id = ? AND rank = 2", guild), 1);
    // The roster lists the master first, so the new master has moved to the front.
    EXPECT_EQ(roster.front().playerId, applicant.device.uid);
    EXPECT_TRUE(State(applicant).IsMaster());
    // The same request was refused before the transfer; as a plain member the former master is
    // free to go.
    EXPECT_EQ(GuildPost(master, "/guild/leave").status, 200);
}

// A new guild has two seats and the master holds one. Requests are not limited by seats, so both
// applicants may wait, and the limit is applied when one is admitted.
TEST_F(GuildPathsTest, TheLastSeatGoesToOneApplicantOnly) {
    Player master = NewGuildPlayer();
    Player first = NewGuildPlayer();
    Player second = NewGuildPlayer();
    const std::string guild = FoundOk(master, "Twoseats");
    for (const Player* applicant : {&first, &second})
        ASSERT_EQ(ToGuild(*applicant, "/guild/request-join", guild).status, 200);

    EXPECT_EQ(ToPlayer(master, "/guild/request/accept", first).status, 200);
    EXPECT_EQ(Code(ToPlayer(master, "/guild/request/accept", second)), "guild_full");
    // Admitting at once fills no seat beyond the limit either.
    ASSERT_EQ(GuildPost(master, "/guild/auto-approve", R"({"enabled":true})").status, 200);
    EXPECT_TRUE(State(master).guild.autoApprove);
    Player third = NewGuildPlayer();
    // This player never had a request waiting, so the refusal comes from the path that admits at
    // once.
    EXPECT_EQ(Code(ToGuild(third, "/guild/request-join", guild)), "guild_full");
    EXPECT_EQ(State(master).guild.memberCount, 2);
}

// Four joins are twice what a new player guild can hold. The count equals the number of joins,
// which shows that the house guild starts empty and that no hidden master takes a seat, and the
// cap stays above the count each time.
TEST_F(GuildPathsTest, AHouseGuildThatAlwaysHasRoomAdmitsEveryoneAtOnce) {
    for (int32_t joined = 1; joined <= 4; ++joined) {
        Player player = NewGuildPlayer();
        Response reply = ToGuild(player, "/guild/request-join", "house-open");
        ASSERT_EQ(reply.status, 200) << reply.body;
        EXPECT_EQ(Read<GuildSimpleResponse>(reply).status, "joined");
        const GuildStateResponse state = State(player);
        EXPECT_EQ(state.guild.memberCount, joined);
        EXPECT_GT(state.guild.memberCap, joined);
        // The first to join an empty house guild still gets rank 0; nobody becomes its master.
        EXPECT_EQ(state.myRank, 0);
    }
    Player player = NewGuildPlayer();
    EXPECT_EQ(Code(ToGuild(player, "/guild/request-join", "no-such-guild")), "guild_not_found");
    // The level limit of 20 holds for house guilds as well, even though they admit without asking.
    Player low = NewGuildPlayer(R"({"level":3})");
    EXPECT_EQ(Code(ToGuild(low, "/guild/request-join", "house-open")), "level_too_low");
}

TEST_F(GuildPathsTest, AnApplicantWhoJoinedElsewhereIsNoLongerPending) {
    Player master = NewGuildPlayer();
    Player applicant = NewGuildPlayer();
    const std::string guild = FoundOk(master, "Ironwall");
    ASSERT_EQ(ToGuild(applicant, "/guild/request-join", guild).status, 200);
    // A player may have requests open at several guilds at the same time.
    ASSERT_EQ(ToGuild(applicant, "/guild/request-join", "house-shut").status, 200);
    // Cancelling applies to the named guild only; this one was never asked, and the two open
    // requests are not touched.
    EXPECT_EQ(Code(ToGuild(applicant, "/guild/cancel-join", "house-open")), "request_not_found");
    ASSERT_EQ(ToGuild(applicant, "/guild/cancel-join", "house-shut").status, 200);

    // Founding elsewhere leaves the request standing; the master's answer finds it answered.
    ASSERT_EQ(Found(applicant, "Elsewhere").status, 200);
    // The count leaves out applicants who have found a guild, so it reads 0 while the row still
    // exists.
    EXPECT_EQ(State(master).requestCount, 0);
    // The refusal also removes the stale row, which is why the table is empty next and the reject
    // after it finds nothing.
    EXPECT_EQ(Code(ToPlayer(master, "/guild/request/accept", applicant)), "player_already_in_guild");
    EXPECT_EQ(Count("SELECT count(*) FROM guild_requests"), 0);
    EXPECT_EQ(Code(ToPlayer(master, "/guild/request/reject", applicant)), "request_not_found");

    // The applicant's level is the one their record holds now.
    Player fallen = NewGuildPlayer();
    ASSERT_EQ(ToGuild(fallen, "/guild/request-join", guild).status, 200);
    // The level drops after the request was made, so a level copied at that time would wrongly let
    // the player in.
    ASSERT_EQ(Save(fallen.device, R"({"level":5})").status, 200);
    Response tooLow = ToPlayer(master, "/guild/request/accept", fallen);
    EXPECT_EQ(Code(tooLow), "applicant_level_too_low");
    EXPECT_EQ(Read<GuildErrorResponse>(tooLow).required, 20);
    // Unlike the applicant who had joined elsewhere, this one's request survives the refused
    // accept, since rejecting it still succeeds.
    EXPECT_EQ(ToPlayer(master, "/guild/request/reject", fallen).status, 200);
    EXPECT_EQ(Count("SELECT count(*) FROM guild_requests"), 0);
}

// The wait is 24 hours and covers joining and founding alike. It starts with the removal at 10:00
// on the 2nd, so it ends at 10:00 on the 3rd.
TEST_F(GuildPathsTest, LeavingOrBeingRemovedStartsTheWaitBeforeJoiningAgain) {
    Player master = NewGuildPlayer();
    Player member = NewGuildPlayer();
    const std::string guild = FoundOk(master, "Ironwall");
    ASSERT_EQ(GuildPost(master, "/guild/auto-approve", R"({"enabled":true})").status, 200);
    ASSERT_EQ(ToGuild(member, "/guild/request-join", guild).status, 200);

    Response kicked = ToPlayer(master, "/guild/member/kick", member);
    ASSERT_EQ(kicked.status, 200) << kicked.body;
    EXPECT_EQ(Read<GuildMembersResponse>(kicked).members->size(), 1u);
    const GuildStateResponse state = State(member);
    EXPECT_FALSE(state.HasGuild());
    EXPECT_EQ(state.rejoinAt, "2026-03-03T10:00:00Z");
    // A house guild would otherwise admit this player at once, so only the wait can be the reason
    // for the refusal.
    Response waiting = ToGuild(member, "/guild/request-join", "house-open");
    EXPECT_EQ(Code(waiting), "rejoin_cooldown");
    EXPECT_EQ(Read<GuildErrorResponse>(waiting).rejoinAt, "2026-03-03T10:00:00Z");
    EXPECT_EQ(Code(Found(member, "Myown")), "rejoin_cooldown");
    EXPECT_EQ(Code(GuildPost(member, "/guild/leave")), "not_in_guild");

    // Exactly the length of the wait: the moment named in rejoinAt is already allowed.
    Advance(24 * 3600.0);
    Renew(member);
    Renew(master);
    EXPECT_EQ(ToGuild(member, "/guild/request-join", guild).status, 200);
    // The member goes first, because a master with others in the guild is refused.
    ASSERT_EQ(GuildPost(member, "/guild/leave").status, 200);
    // A master alone may leave, and the guild goes with them.
    ASSERT_EQ(GuildPost(master, "/guild/leave").status, 200);
    // The row itself is deleted, so no guild without members stays behind.
    EXPECT_EQ(Count("SELECT count(*) FROM guilds WHERE id = ?", guild), 0);

    // A request left standing by a founding goes when its player leaves, so no answer to it cuts the wait short.
    Advance(24 * 3600.0);
    Renew(master);
    // "house-shut" keeps the request open where "house-open" would have admitted the player, and
    // an open request is what this step needs.
    ASSERT_EQ(ToGuild(master, "/guild/request-join", "house-shut").status, 200);
    ASSERT_EQ(Found(master, "Myown").status, 200);
    ASSERT_EQ(GuildPost(master, "/guild/leave").status, 200);
    EXPECT_EQ(Count("SELECT count(*) FROM guild_requests WHERE uid = ?", master.device.uid), 0);
}

// A check-in gives the member 50 contribution and the guild 10 exp, once per game day.
TEST_F(GuildPathsTest, CheckingInOnceAGameDayGrowsTheMemberAndTheGuild) {
    Player master = NewGuildPlayer();
    const std::string guild = FoundOk(master, "Ironwall");
    // Set just below the next level: 95 + 10 = 105, which lifts the guild to level 2 and its seats
    // from 2 to 3.
    Exec("UPDATE guilds SET exp = 95 WHERE id = ?", guild);

    Response first = GuildPost(master, "/guild/checkin");
    ASSERT_EQ(first.status, 200) << first.body;
    const auto reply = Read<GuildCheckinResponse>(first);
    EXPECT_EQ(reply.contributionGained, 50);
    EXPECT_EQ(reply.contribution, 50);
    EXPECT_EQ(reply.guildExp, 105);
    EXPECT_EQ(reply.guildLevel, 2);
    const GuildStateResponse state = State(master);
    EXPECT_TRUE(state.checkedInToday);
    EXPECT_EQ(state.contribution, 50);
    EXPECT_EQ(state.guild.memberCap, 3);
    EXPECT_EQ(Code(GuildPost(master, "/guild/checkin")), "already_checked_in");

    // The game day turns at 09:00 UTC; the guild stays at its highest level.
    Advance(22 * 3600.0);
    Renew(master);
    // It is Tuesday 08:00 here. The calendar date has changed but the game day has not, so the
    // check-in is still refused.
    EXPECT_EQ(Code(GuildPost(master, "/guild/checkin")), "already_checked_in");
    // Brings the clock to 09:00 sharp, which already counts as the new day.
    Advance(1 * 3600.0);
    Renew(master);
    // The check-in takes exp to 1005, and the level must still read 2.
    Exec("UPDATE guilds SET exp = 995 WHERE id = ?", guild);
    const auto next = Read<GuildCheckinResponse>(GuildPost(master, "/guild/checkin"));
    // Contribution adds up over the days: 50 + 50.
    EXPECT_EQ(next.contribution, 100);
    EXPECT_EQ(next.guildLevel, 2);
}

TEST_F(GuildPathsTest, TheNoticeCountsCharactersAndIsStoredAsWritten) {
    Player master = NewGuildPlayer();
    FoundOk(master, "Ironwall");
    std::string title;
    // Forty characters but eighty bytes. The title is accepted, so the limit counts characters;
    // one more is refused below.
    for (int i = 0; i < 40; ++i) title += "\u00e9";
    // Quotes, a line break, markup, a backslash and a percent sign must all come back unchanged,
    // neither escaped nor stripped.
    const std::string body = "Line \"one\"\nLine <b>two</b> \\ %";
    Response saved = GuildPost(master, "/guild/notice", *json::Write(NoticeBody{title, body}));
    ASSERT_EQ(saved.status, 200) << saved.body;
    EXPECT_EQ(Read<GuildNoticeResponse>(saved).noticeBody, body);
    const GuildStateResponse state = State(master);
    EXPECT_EQ(state.guild.noticeTitle, title);
    EXPECT_EQ(state.guild.noticeBody, body);
    EXPECT_EQ(Code(GuildPost(master, "/guild/notice", *json::Write(NoticeBody{title + "x", body}))), "notice_too_long");
    // The title is short here, so the 181 characters of the body alone cause the refusal.
    EXPECT_EQ(Code(GuildPost(master, "/guild/notice", *json::Write(NoticeBody{"t", std::string(181, 'a')}))),
              "notice_too_long");
}

TEST_F(GuildPathsTest, ADeletedMastersPlacePassesToTheLongestStandingElder) {
    Player master = NewGuildPlayer();
    Player member = NewGuildPlayer();
    Player elder = NewGuildPlayer();
    const std::string guild = FoundOk(master, "Ironwall");
    // Makes room for a third member, as a guild at level 1 seats only two.
    Exec("UPDATE guilds SET level = 2 WHERE id = ?", guild);
    ASSERT_EQ(GuildPost(master, "/guild/auto-approve", R"({"enabled":true})").status, 200);
    ASSERT_EQ(ToGuild(member, "/guild/request-join", guild).status, 200);
    // The elder joins a minute after the plain member, so rank has to outweigh time in the guild
    // for the elder to follow.
    Advance(60);
    Renew(master);
    Renew(elder);
    ASSERT_EQ(ToGuild(elder, "/guild/request-join", guild).status, 200);
    ASSERT_EQ(ToPlayer(master, "/guild/member/promote", elder).status, 200);

    ASSERT_EQ(Post("/auth/delete-account", "{}", master.device.idToken).status, 200);
    const GuildStateResponse state = State(elder);
    EXPECT_TRUE(state.IsMaster());
    // The deleted master's row is gone and the other two remain.
    EXPECT_EQ(state.guild.memberCount, 2);
    EXPECT_EQ(Count("SELECT count(*) FROM guild_members WHERE guild_id = ? AND rank = 2", guild), 1);
}

TEST_F(GuildPathsTest, TheSearchIsBoundWithItsWildcardsEscapedAndPagesByTwenty) {
    Player player = NewGuildPlayer();
    // Creation times follow the numbers in the names, so the expected order is fixed: Iron00 opens
    // page 0 and Iron20 opens page 1.
    for (int i = 0; i < 24; ++i)
        Exec("INSERT INTO guilds (id, name, name_key, icon_id, created_at) VALUES (?, ?, ?, 0, ?)",
             fmt::format("g{}", i), fmt::format("Iron{:02}", i), fmt::format("iron{:02}", i), int64_t{i});
    // Holds both LIKE wildcards as ordinary characters, so that searches for them have exactly one
    // true match.
    Exec("INSERT INTO guilds (id, name, name_key, icon_id, created_at) VALUES ('p', 'Per%cent_', 'per%cent_', 0, 99)");
    // Returns the names on one page, and reports the query if the request fails.
    auto page = [&](std::string_view query) {
        Response reply = Get(fmt::format("/guild/list?{}", query), player.device.idToken);
        EXPECT_EQ(reply.status, 200) << query << ": " << reply.body;
        return Names(Read<GuildListResponse>(reply));
    };
    struct Case {
        const char* query;
        size_t count;
        const char* first;
    };
    for (const auto& [query, count, first] : {
             // The 24 guilds fill a page of 20 and one of 4, and a third is empty. A negative page
             // reads as the first, and spaces around the text are dropped. An unescaped "%" or "_"
             // would match every guild instead of one. "n0" matches inside the name, from Iron00
             // to Iron09. The last query is searched for as plain text and finds nothing.
             Case{"q=iron&page=0", 20, "Iron00"},
             {"q=IRON&page=1", 4, "Iron20"},
             {"q=%20iron%20&page=-3", 20, "Iron00"},
             {"q=iron&page=2", 0, ""},
             {"q=%25", 1, "Per%cent_"},
             {"q=_", 1, "Per%cent_"},
             {"q=%5C", 0, ""},
             {"q=n0", 10, "Iron00"},
             {"q='%20OR%201=1--", 0, ""},
         }) {
        const std::vector<std::string> names = page(query);
        EXPECT_EQ(names.size(), count) << query;
        // Checks names.empty() as well, since the EXPECT above does not stop the test and front()
        // on an empty vector is undefined.
        if (count > 0 && !names.empty()) EXPECT_EQ(names.front(), first) << query;
    }
    // A page that is not a number is an error, whereas a negative one is accepted.
    EXPECT_EQ(Get("/guild/list?q=iron&page=two", player.device.idToken).status, 400);
    EXPECT_EQ(Get("/guild/list?q=%zz", player.device.idToken).status, 400);
}

} // namespace
} // namespace ostras::server
