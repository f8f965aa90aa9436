/*
 * Defines the server's own titles, lists those a player holds for the current season and grants
 * new ones. The list and the grant both take their key from SeasonKeyAt, so a granted title shows
 * until the month changes and then drops out of the list while its row stays.
 */
#include "server/progression/TitlePaths.h"

#include <algorithm>

#include <fmt/format.h>

#include "server/store/Sql.h"

namespace ostras::server {
namespace {

// Without a player the catalogue and the season are still sent, with an empty held list.
Answer<TitleListResponse> ListTitles(Call& call) {
    const std::string season = SeasonKeyAt(call.now);
    std::vector<ServerTitle> held;
    if (!call.uid.empty()) {
        SQLite::Statement rows = sql::Query(
            call.db, "SELECT title_id FROM held_titles WHERE uid = ? AND season_key = ? ORDER BY at, title_id",
            call.uid, season);
        while (rows.executeStep()) {
            const std::string id = rows.getColumn(0).getString();
            auto entry = std::ranges::find(TitleCatalog(), id, &ServerTitle::titleId);
            // A row whose id is not in the catalogue is skipped, so removing a title hides it
            // without touching the rows.
            if (entry != TitleCatalog().end()) held.push_back(*entry);
        }
    }
    return TitleListResponse{.catalog = TitleCatalog(),
                             .titles = std::move(held),
                             .seasonKey = season,
                             .seasonEndsAtUnix = SeasonEndAt(call.now)};
}

} // namespace

// Built on the first call and kept for the life of the program. Callers pair begin and end from
// separate calls, which works only because the same vector is returned each time.
const std::vector<ServerTitle>& TitleCatalog() {
    static const std::vector<ServerTitle> catalog{
        {.titleId = "arena_champion",
         .displayName = "Arena Champion",
         .color = "FFD700",
         .description = "Finish an arena season first.",
         .rank = 1},
        {.titleId = "arena_gladiator",
         .displayName = "Arena Gladiator",
         .color = "C0C0C0",
         .description = "Finish an arena season in the top ten.",
         .rank = 10},
        {.titleId = "arena_contender",
         .displayName = "Arena Contender",
         .color = "CD7F32",
         .description = "Finish an arena season in the top hundred.",
         .rank = 100},
    };
    return catalog;
}

std::string SeasonKeyAt(DateTime now) {
    // The zero padding makes keys sort as text in calendar order.
    return fmt::format("{:04}-{:02}", now.Year(), now.Month());
}

int64_t SeasonEndAt(DateTime now) {
    // December rolls into January of the next year: 2026-12 ends at the start of 2027-01.
    const int year = now.Month() == 12 ? now.Year() + 1 : now.Year();
    const int month = now.Month() == 12 ? 1 : now.Month() + 1;
    const std::optional<DateTime> end = DateTime::FromCalendar(year, month, 1);
    return end ? end->UnixSeconds() : 0;
}

bool GrantTitle(SQLite::Database& db, std::string_view uid, std::string_view titleId, DateTime now) {
    if (std::ranges::find(TitleCatalog(), titleId, &ServerTitle::titleId) == TitleCatalog().end()) return false;
    // An existing row is kept with its first time, which needs a uniqueness constraint on the
    // table; the result is true in that case too.
    sql::Run(db, "INSERT OR IGNORE INTO held_titles (uid, title_id, season_key, at) VALUES (?, ?, ?, ?)", uid, titleId,
             SeasonKeyAt(now), now.UnixSeconds());
    return true;
}

void AddTitlePaths(PathTable& paths) {
    paths.Get("/title/list", Access::Player, ListTitles);
}

} // namespace ostras::server
