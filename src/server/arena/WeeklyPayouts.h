#pragma once

#include <optional>
#include <string>

#include <SQLiteCpp/Database.h>

#include "base/DateTime.h"
#include "rules/arena/WeeklyRewards.h"

/// The weekly rewards of the arena rating board and the Crucible's damage board. When a game week has turned, the
/// first player's call pays the week that ended, before anything it does can move a board: every player whose place
/// a row of the table covers gets the row's reward by mail (claimed the mail's own way) and the title it names.
/// Each board, week and player is paid once (arena_weekly_payouts); a week paid is remembered, so that a board
/// that was empty at the turn is not paid later from the next week's standings.
namespace ostras::server {

/// What keeps the table from paying as written: a row without places or with places out of order, rows that
/// overlap, a reward without a quantity, or a title the server does not define.
std::optional<std::string> WeeklyRewardProblem(const WeeklyRewardTable& table);

/// The game week of a moment, as the Monday of its game day ("2026-03-02").
std::string GameWeekOf(DateTime utc);

/// Pays the week before the one of `now`, unless it was paid; the players paid.
int PayFinishedWeek(SQLite::Database& db, const WeeklyRewardTable& table, DateTime now);

} // namespace ostras::server
