/*
 * Turns rows of ranking queries into board places and looks up how a player is shown. RankPlayers
 * trusts the place the query gives, while PlacedInOrder counts places itself; FaceOf is separate
 * and reads the name and the stored save.
 */
#include "server/arena/Rankings.h"

#include <algorithm>
#include <optional>

#include "base/Numbers.h"
#include "rules/frame/PlayerSaveData.h"
#include "server/frame/FramePaths.h"
#include "server/frame/Players.h"
#include "server/progression/TitlePaths.h"
#include "server/store/Sql.h"

namespace ostras::server {

Ranking RankPlayers(SQLite::Database& db, const char* ranking, std::string_view uid, int32_t rows) {
    Ranking board;
    SQLite::Statement query = sql::Query(db, ranking);
    while (query.executeStep()) {
        RankedPlayer player{.uid = query.getColumn(0).getString(),
                            .value = query.getColumn(1).getInt64(),
                            .place = SaturateCast<int32_t>(query.getColumn(2).getInt64())};
        const bool listed = player.place <= rows;
        // Copied before the push below moves the player away.
        if (player.uid == uid) board.mine = player;
        if (listed) board.top.push_back(std::move(player));
        // Past the listed places, reading goes on only until uid is found; an unranked uid reads
        // the query to its end.
        if (!listed && (uid.empty() || board.mine.place > 0)) break;
    }
    return board;
}

// Equal values get consecutive places, in the order the query gives them.
std::vector<RankedPlayer> PlacedInOrder(SQLite::Statement& query) {
    std::vector<RankedPlayer> placed;
    while (query.executeStep())
        placed.push_back({.uid = query.getColumn(0).getString(),
                          .value = query.getColumn(1).getInt64(),
                          .place = SaturateCast<int32_t>(placed.size() + 1)});
    return placed;
}

PlayerFace FaceOf(SQLite::Database& db, std::string_view uid) {
    PlayerFace face{.displayName = CurrentHeroName(db, uid)};
    std::optional<std::string> text = StoredSaveText(db, uid);
    if (!text) return face;
    Result<PlayerSaveData> record = json::Read<PlayerSaveData>(*text);
    // Without a readable save the face keeps its name, level 1 and no title.
    if (!record) return face;
    face.level = record->level;
    face.title = record->activeTitle.value_or("");
    auto entry = std::ranges::find(TitleCatalog(), face.title, &ServerTitle::titleId);
    if (entry != TitleCatalog().end()) face.titleColor = entry->color;
    return face;
}

} // namespace ostras::server
