#include "server/stage/StagePaths.h"

#include "rules/arena/Leaderboards.h"
#include "rules/stage/BossClear.h"
#include "server/arena/Rankings.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

/// The highest boss paid for, from the rows: an upload never moves it.
int32_t BossCleared(SQLite::Database& db, std::string_view uid) {
    std::optional<int64_t> highest = sql::OneInteger(db, "SELECT MAX(stage_index) FROM boss_clears WHERE uid = ?", uid);
    return highest ? static_cast<int32_t>(*highest) : -1;
}

/// A settlement. Only the boss right after the last one paid is paid, once, from the stage tables; any other claim
/// (one paid before, one ahead of the ladder, a stage the tables lack) is answered with the pointer and nothing
/// else, never refused, so that the client can tell an earlier payment from a claim it must fight for again. The
/// save's own pointer is not consulted: it may lag behind, when a clear was paid and the stage not yet saved.
Answer<BossClearResponse> ClearBoss(Call& call, const BossClearRequest& request) {
    const int32_t cleared = BossCleared(call.db, call.uid);
    BossClearResponse reply{.paid = false, .bossCleared = cleared};
    const BossPayBasis* basis = call.server.tables.bossPay.Find(request.chapter, request.stage);
    if (!basis || BossClearIndex(request.chapter, request.stage) != cleared + 1) return reply;

    BossPay pay = BossPayFor(*basis);
    sql::Run(call.db, "INSERT INTO boss_clears (uid, stage_index, settlement, at) VALUES (?, ?, ?, ?)", call.uid,
             cleared + 1, call.settlement, call.now.UnixSeconds());
    return BossClearResponse{.paid = true,
                             .bossCleared = cleared + 1,
                             .gold = pay.gold,
                             .exp = pay.exp,
                             .itemId = std::move(pay.itemId),
                             .amount = pay.amount};
}

/// Ranks players by the stage bosses the server paid them, the ladder's highest index + 1; at an equal count, the
/// one who got there first ranks higher.
constexpr const char* STAGE_RANKING = R"(
WITH reached AS (
    SELECT uid, MAX(stage_index) + 1 AS stage, MAX(at) AS at FROM boss_clears GROUP BY uid
)
SELECT uid, stage, ROW_NUMBER() OVER (ORDER BY stage DESC, at, uid) AS place FROM reached ORDER BY place
)";

Answer<StageLeaderboardResponse> StageLeaderboard(Call& call) {
    const Ranking board = RankPlayers(call.db, STAGE_RANKING, call.uid, LEADERBOARD_ROWS);
    StageLeaderboardResponse reply{.myRank = board.mine.place,
                                   .myStage = call.uid.empty() ? 0 : BossCleared(call.db, call.uid) + 1};
    for (const RankedPlayer& player : board.top) {
        PlayerFace face = FaceOf(call.db, player.uid);
        reply.leaderboard.push_back({.displayName = std::move(face.displayName),
                                     .level = face.level,
                                     .stage = static_cast<int32_t>(player.value),
                                     .actualRank = player.place,
                                     .title = std::move(face.title)});
    }
    return reply;
}

} // namespace

void AddStagePaths(PathTable& paths) {
    paths.Post("/stage/boss-clear", Access::Settlement, ClearBoss);
    paths.Get("/player/stage-leaderboard", Access::Player, StageLeaderboard);
}

} // namespace ostras::server
