#include "server/stage/StagePaths.h"

#include "rules/stage/BossClear.h"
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
    const BossPayBasis* basis = call.server.bossPay.Find(request.chapter, request.stage);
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

} // namespace

void AddStagePaths(PathTable& paths) {
    paths.Post("/stage/boss-clear", Access::Settlement, ClearBoss);
}

} // namespace ostras::server
