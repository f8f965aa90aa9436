#include "server/liveops/IdlePaths.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/Numbers.h"
#include "rules/frame/Bodies.h"
#include "rules/liveops/IdleReward.h"
#include "server/frame/FramePaths.h"
#include "server/shop/Membership.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

/// What the stored record says of the claim: the stage it pays by and the balances it adds to.
struct IdleStoredWallet {
    int32_t chapter = 0;
    int32_t stage = 0;
    int64_t gold = 0;
    int64_t diamond = 0;
    int64_t crystal = 0;
};

IdleStoredWallet ReadIdleWallet(SQLite::Database& db, std::string_view uid) {
    IdleStoredWallet stored;
    std::optional<std::string> text = StoredSaveText(db, uid);
    if (!text) return stored;
    Result<json::Value> record = json::Parse(*text);
    if (!record) return stored;
    auto whole = [&record](const char* key) { return (*record)[key].AsInt64().value_or(0); };
    stored.chapter = SaturateCast<int32_t>(whole("chapter"));
    stored.stage = SaturateCast<int32_t>(whole("stage"));
    stored.gold = std::max<int64_t>(whole("gold"), 0);
    stored.diamond = std::max<int64_t>(whole("diamond"), 0);
    stored.crystal = std::max<int64_t>(whole("crystal"), 0);
    return stored;
}

/// Unix seconds of the last claim the server paid, from the rows, or of the player's first login before any: an
/// upload never moves the clock, and a lost claim takes its row with it.
int64_t LastIdleClaim(SQLite::Database& db, std::string_view uid) {
    if (std::optional<int64_t> at = sql::OneInteger(db, "SELECT MAX(at) FROM idle_claims WHERE uid = ?", uid))
        return *at;
    return sql::OneInteger(db, "SELECT created_at FROM players WHERE uid = ?", uid).value_or(0);
}

/// What a claim made now would pay, at the stored stage's rates and with the claimed membership tier's bonuses, with
/// the stored balances.
IdleClaimResponse PendingIdle(const Call& call, const IdleStoredWallet& stored, int64_t lastClaim) {
    const IdleRates rates = call.server.tables.idlePay.Find(stored.chapter, stored.stage);
    const float elapsed = IdleElapsedSeconds(static_cast<double>(SaturatingSub(call.now.UnixSeconds(), lastClaim)));
    const DivineBenefits membership = BenefitsOfTier(ClaimedTier(call.db, call.uid));
    return IdleClaimResponse{
        .goldEarned = IdleAmount(rates.goldPerMin, elapsed, 1.0 + static_cast<double>(membership.goldBonus)),
        .expEarned = IdleAmount(rates.expPerMin, elapsed, 1.0 + static_cast<double>(membership.expBonus)),
        .lastClaimUtc = DateTime::FromUnixSeconds(lastClaim).ToIso8601(),
        .gold = stored.gold,
        .diamond = stored.diamond,
        .crystal = stored.crystal};
}

Answer<IdleClaimResponse> IdleStatus(Call& call) {
    if (call.uid.empty()) return Refusal::Error(404, "No player");
    return PendingIdle(call, ReadIdleWallet(call.db, call.uid), LastIdleClaim(call.db, call.uid));
}

/// A settlement: pays the time since the last claim, at most a day, and restarts the count from now. The reply's
/// balances are the stored record's, which the settlement uploaded just before, with the gold added.
Answer<IdleClaimResponse> IdleClaim(Call& call, const EmptyBody&) {
    const IdleStoredWallet stored = ReadIdleWallet(call.db, call.uid);
    IdleClaimResponse reply = PendingIdle(call, stored, LastIdleClaim(call.db, call.uid));
    const int64_t now = call.now.UnixSeconds();
    sql::Run(call.db, "INSERT INTO idle_claims (uid, gold, exp, settlement, at) VALUES (?, ?, ?, ?, ?)", call.uid,
             reply.goldEarned, reply.expEarned, call.settlement, now);
    reply.lastClaimUtc = DateTime::FromUnixSeconds(now).ToIso8601();
    reply.gold = SaturatingAdd(stored.gold, reply.goldEarned);
    return reply;
}

} // namespace

void AddIdlePaths(PathTable& paths) {
    paths.Get("/idle/status", Access::Player, IdleStatus);
    paths.Post("/idle/claim", Access::Settlement, IdleClaim);
}

} // namespace ostras::server
