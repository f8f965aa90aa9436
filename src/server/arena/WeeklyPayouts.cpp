/*
 * Pays last week's board places by mail and title, and checks the reward table that says what they
 * earn. PayFinishedWeek picks the week, runs PayBoard on both boards and then stores the week as
 * paid. PayBoard matches each place to a tier and records the payout before it sends anything. It
 * relies on the order of tiers that WeeklyRewardProblem checks.
 */
#include "server/arena/WeeklyPayouts.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "rules/liveops/Quests.h"
#include "rules/shop/ShopTable.h"
#include "server/arena/ArenaBoards.h"
#include "server/arena/Rankings.h"
#include "server/frame/ServerSettings.h"
#include "server/liveops/MailPaths.h"
#include "server/modes/dungeon/DungeonPaths.h"
#include "server/progression/TitlePaths.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

// The name goes into the payout rows and gift keys, so renaming a board makes its past payouts
// look unpaid; shown is only mail text. The tiers are a reference into the caller's table, which
// must outlive this.
struct WeeklyBoard {
    const char* name;
    const char* shown;
    std::vector<RankedPlayer> (*top)(SQLite::Database& db, int32_t rows);
    const std::vector<WeeklyRewardTier>& tiers;
};

std::vector<RankedPlayer> CrucibleTop(SQLite::Database& db, int32_t rows) {
    // With an empty uid, RankPlayers stops at the first row past the asked places.
    return RankPlayers(db, CRUCIBLE_RANKING, {}, rows).top;
}

std::optional<std::string> TiersProblem(const char* board, const std::vector<WeeklyRewardTier>& tiers) {
    for (size_t i = 0; i < tiers.size(); ++i) {
        const WeeklyRewardTier& tier = tiers[i];
        std::optional<std::string> problem;
        // Each row is compared only with the one before, which is enough to keep all of them
        // ascending and apart. Gaps pass: after places 1 to 3, a row may start at 10. A row with
        // only a title passes with an empty reward and quantity 0.
        if (tier.firstRank < 1 || tier.lastRank < tier.firstRank)
            problem = fmt::format("covers places {} to {}", tier.firstRank, tier.lastRank);
        else if (i > 0 && tier.firstRank <= tiers[i - 1].lastRank)
            problem = fmt::format("starts at place {}, inside the row before", tier.firstRank);
        else if (tier.rewardId.empty() != (tier.quantity <= 0))
            problem = fmt::format("pays {} of \"{}\"", tier.quantity, tier.rewardId);
        else if (tier.rewardId.empty() && tier.titleId.empty())
            problem = std::string("pays nothing");
        else if (!tier.titleId.empty() &&
                 std::ranges::find(TitleCatalog(), tier.titleId, &ServerTitle::titleId) == TitleCatalog().end())
            problem = fmt::format("grants the title \"{}\", which the server does not define", tier.titleId);
        if (problem) return fmt::format("{}: {}[{}] {}", WEEKLY_REWARDS_FILE, board, i, *problem);
    }
    return std::nullopt;
}

const WeeklyRewardTier* TierOf(const std::vector<WeeklyRewardTier>& tiers, int32_t place) {
    for (const WeeklyRewardTier& tier : tiers)
        if (tier.firstRank <= place && place <= tier.lastRank) return &tier;
    return nullptr;
}

int PayBoard(SQLite::Database& db, const WeeklyBoard& board, std::string_view week, DateTime now) {
    if (board.tiers.empty()) return 0;
    // The last row reaches the furthest place because the tiers ascend.
    const int32_t last = board.tiers.back().lastRank;
    int paid = 0;
    for (const RankedPlayer& player : board.top(db, last)) {
        const WeeklyRewardTier* tier = TierOf(board.tiers, player.place);
        // A place in a gap between two rows earns nothing.
        if (!tier) continue;
        // The insert comes first and changes no row when this player was already paid for the
        // week, so neither mail nor title goes out twice.
        if (sql::Run(db,
                     "INSERT OR IGNORE INTO arena_weekly_payouts (week_key, board, uid, place, at) "
                     "VALUES (?, ?, ?, ?, ?)",
                     week, board.name, player.uid, player.place, now.UnixSeconds()) == 0)
            continue;
        SendMail(db, player.uid,
                 {.mailType = "reward",
                  .title = fmt::format("Weekly {} reward", board.shown),
                  .body = fmt::format("You finished the week of {} at #{} on the {} board.", week, player.place,
                                      board.shown),
                  .itemId = tier->rewardId,
                  .quantity = tier->quantity,
                  .giftKey = fmt::format("weekly_{} {}", board.name, week)},
                 now);
        if (!tier->titleId.empty()) GrantTitle(db, player.uid, tier->titleId, now);
        ++paid;
    }
    return paid;
}

} // namespace

std::optional<std::string> WeeklyRewardProblem(const WeeklyRewardTable& table) {
    if (auto problem = TiersProblem("arena", table.arena)) return problem;
    return TiersProblem("crucible", table.crucible);
}

std::string GameWeekOf(DateTime utc) {
    return QuestWeekKey(GameTimeOf(utc));
}

int PayFinishedWeek(SQLite::Database& db, const WeeklyRewardTable& table, DateTime now) {
    // Seven days back always lands in the week before: on Wednesday 2026-03-11 it gives
    // 2026-03-04, whose key is 2026-03-02.
    const std::string week = GameWeekOf(now.AddSeconds(-7.0 * 24.0 * 3600.0));
    std::optional<std::string> paid =
        sql::OneText(db, "SELECT value FROM settings WHERE key = ?", setting::WEEKLY_REWARDS_PAID);
    // Keys written year first sort as text in date order, so a clock set back does not pay an
    // older week.
    if (paid && *paid >= week) return 0;
    int players = 0;
    for (const WeeklyBoard& board : {WeeklyBoard{"arena", "arena", ArenaTop, table.arena},
                                     WeeklyBoard{"crucible", "Crucible", CrucibleTop, table.crucible}})
        players += PayBoard(db, board, week, now);
    // Written even when nobody was paid, and only after both boards are done.
    WriteSetting(db, setting::WEEKLY_REWARDS_PAID, week);
    return players;
}

} // namespace ostras::server
