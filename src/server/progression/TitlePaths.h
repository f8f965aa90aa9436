#pragma once

#include <string_view>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "base/DateTime.h"
#include "rules/progression/TitleList.h"
#include "server/http/Paths.h"

/// The game server's titles: those it defines beside the game's own (the arena's, each beginning with "arena_",
/// won by where a player finished a season), and which of them a player holds. A season is a calendar month of
/// UTC; an arena title is held for the season it was won in. What a player holds is kept as rows, one a title and
/// season, so that no upload can take one away or add one.
namespace ostras::server {

/// GET "/title/list".
void AddTitlePaths(PathTable& paths);

/// The titles the server defines, in the order the title list shows them. No id is one of the game's own.
const std::vector<ServerTitle>& TitleCatalog();

/// "2026-12": the season that `now` falls in.
std::string SeasonKeyAt(DateTime now);
/// When that season ends: the first second of the next month, Unix seconds.
int64_t SeasonEndAt(DateTime now);

/// Gives the player a title of the catalogue for the season of `now`; false for an id the catalogue lacks. Giving
/// it twice holds it once.
bool GrantTitle(SQLite::Database& db, std::string_view uid, std::string_view titleId, DateTime now);

} // namespace ostras::server
