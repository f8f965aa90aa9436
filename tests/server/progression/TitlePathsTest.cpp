/*
 * Checks the title catalogue, the list a player sees and the calendar seasons behind it. Titles
 * are granted straight in the store and then read back through the list endpoint, which shows only
 * those won in the current season.
 */
#include "server/progression/TitlePaths.h"

#include <gtest/gtest.h>

#include "game/progression/TitleSystem.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

class TitleList : public ServerHarness {
protected:
    TitleListResponse List(const Device& player) {
        Response reply = Get("/title/list", player.idToken);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<TitleListResponse>(reply);
    }

    // Grants in a transaction of its own and commits it, so that the List request that follows
    // finds the title.
    void Grant(const Device& player, std::string_view id, DateTime at) {
        Store::Transaction transaction = server->GetStore().Begin();
        EXPECT_TRUE(GrantTitle(transaction.Db(), player.uid, id, at)) << id;
        transaction.Commit();
    }
};

TEST_F(TitleList, TheCatalogueIsArenaTitlesWithBareHexColoursAndNoBuiltInId) {
    for (const ServerTitle& title : TitleCatalog()) {
        EXPECT_TRUE(title.titleId.starts_with("arena_")) << title.titleId;
        // Ids must not collide with the titles built into the game, which GetEntry looks up.
        EXPECT_FALSE(TitleSystem::GetEntry(title.titleId)) << title.titleId << " is one of the game's own";
        EXPECT_FALSE(title.color.starts_with("#")) << title.titleId;
        EXPECT_TRUE(Color::Parse(title.color)) << title.color;
        EXPECT_FALSE(title.displayName.empty());
    }
}

TEST_F(TitleList, APlayerHoldsWhatTheyWonThisSeasonOnly) {
    Device player = NewPlayer();
    Device other = NewPlayer("device-b");
    TitleListResponse fresh = List(player);
    ASSERT_TRUE(fresh.catalog && fresh.titles);
    EXPECT_EQ(*fresh.catalog, TitleCatalog());
    EXPECT_TRUE(fresh.titles->empty());
    EXPECT_EQ(fresh.seasonKey, SeasonKeyAt(now));
    EXPECT_GT(fresh.seasonEndsAtUnix, now.UnixSeconds());

    Grant(player, "arena_champion", now);
    // A repeated grant succeeds as well, but the title must be listed only once.
    Grant(player, "arena_champion", now);
    // No month is longer than 31 days, so 40 days back lies in an earlier season whatever day the
    // test clock shows.
    Grant(player, "arena_contender", DateTime::FromUnixSeconds(now.UnixSeconds() - 40 * 24 * 3600));
    {
        // The block ends this transaction before the next request goes out.
        Store::Transaction transaction = server->GetStore().Begin();
        EXPECT_FALSE(GrantTitle(transaction.Db(), player.uid, "mortal", now)) << "not the server's to give";
    }
    TitleListResponse held = List(player);
    ASSERT_TRUE(held.titles);
    ASSERT_EQ(held.titles->size(), 1u) << "once, and not last season's";
    EXPECT_EQ(held.titles->front().titleId, "arena_champion");
    EXPECT_TRUE(List(other).titles->empty()) << "nobody else's";
    EXPECT_EQ(Get("/title/list").status, 401);
}

TEST(TitleSeasons, ASeasonIsACalendarMonth) {
    // December shows the turn of the year: its season ends on 1 January 2027. The first instant of
    // February already belongs to February, so that season ends on 1 March and not at once.
    const DateTime december = *DateTime::FromCalendar(2026, 12, 29, 12);
    EXPECT_EQ(SeasonKeyAt(december), "2026-12");
    EXPECT_EQ(SeasonEndAt(december), DateTime::FromCalendar(2027, 1, 1)->UnixSeconds());
    EXPECT_EQ(SeasonEndAt(*DateTime::FromCalendar(2026, 2, 1)), DateTime::FromCalendar(2026, 3, 1)->UnixSeconds());
}

} // namespace
} // namespace ostras::server
