/*
 * Reads a player's standing afresh from the claim and crystal pack rows on each call; a player
 * without rows gets 0 from both, through COALESCE.
 */
#include "server/shop/Membership.h"

#include "base/Numbers.h"
#include "server/store/Sql.h"

namespace ostras::server {

int32_t ClaimedTier(SQLite::Database& db, std::string_view uid) {
    return SaturateCast<int32_t>(
        sql::OneInteger(db, "SELECT COALESCE(MAX(tier), 0) FROM divine_claims WHERE uid = ?", uid).value_or(0));
}

int64_t DivinePoints(SQLite::Database& db, std::string_view uid) {
    return sql::OneInteger(db, "SELECT COALESCE(SUM(points), 0) FROM crystal_packs WHERE uid = ?", uid).value_or(0);
}

} // namespace ostras::server
