/*
 * Serves the two battle passes: their state, the daily check-in, node claims and the premium
 * purchase. Points are never stored: they are derived on each call from check-in rows or from the
 * stage in the stored record. A claim or purchase makes its checks first, changes a copy of the
 * stored wallet, inserts its row and only then builds the reply, so the reply already shows the
 * new row and balances. Those rows are also what refuses a second claim or purchase.
 */
#include "server/shop/BattlePassPaths.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/Numbers.h"
#include "rules/frame/Bodies.h"
#include "rules/shop/BattlePass.h"
#include "rules/shop/ShopTable.h"
#include "rules/stage/BossClear.h"
#include "server/frame/FramePaths.h"
#include "server/liveops/MailPaths.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

constexpr int64_t PASS_SECONDS_A_DAY = 24 * 3600;

/// What the stored record says: the balances a settlement starts from, and the stage the growth pass counts.
struct PassRecord {
    StoredWallet wallet;
    // 0 also stands for a record that gives no usable stage.
    int32_t stageIndex = 0;
};

PassRecord ReadPassRecord(SQLite::Database& db, std::string_view uid) {
    const json::Value record = StoredSaveValue(db, uid);
    // A missing or non-integer key reads as 0, so an incomplete record gives a low stage rather
    // than an error.
    auto whole = [&record](std::string_view key) { return record[key].AsInt64().value_or(0); };
    return {.wallet = StoredWalletOf(record),
            .stageIndex = std::max(
                BossClearIndex(SaturateCast<int32_t>(whole("chapter")), SaturateCast<int32_t>(whole("stage"))), 0)};
}

/// Game days from the player's first login to today: the attendance season runs from that day.
int64_t PassSeasonDay(const Call& call) {
    const int64_t created =
        sql::OneInteger(call.db, "SELECT created_at FROM players WHERE uid = ?", call.uid).value_or(0);
    // Both times are cut to their game date before subtracting, so the result counts date changes
    // and not full 24-hour spans: a first login at 23:00 and a call at 01:00 the next game day are
    // one day apart.
    const int64_t first = GameTimeOf(DateTime::FromUnixSeconds(created)).Date().UnixSeconds();
    const int64_t today = GameTimeOf(call.now).Date().UnixSeconds();
    // The first day is day 0, and a creation time later than now also gives 0.
    return std::max<int64_t>((today - first) / PASS_SECONDS_A_DAY, 0);
}

// The row's existence is the whole answer; the selected 1 carries no meaning.
bool PremiumBought(const Call& call, std::string_view passId) {
    return sql::OneInteger(call.db, "SELECT 1 FROM battlepass_premium WHERE uid = ? AND pass_id = ?", call.uid, passId)
        .has_value();
}

// The track is matched by its name, the same text PassClaim inserts; changing those names would
// make paid nodes look unclaimed.
bool NodeClaimed(const Call& call, std::string_view passId, BattlePassTrack track, int32_t node) {
    return sql::OneInteger(call.db,
                           "SELECT 1 FROM battlepass_claims WHERE uid = ? AND pass_id = ? AND track = ? AND node = ?",
                           call.uid, passId, BattlePassTrackName(track), node)
        .has_value();
}

/// A pass's points: one a game day checked in for attendance, the stage reached for growth; never above its top.
int32_t PassPointsOf(const Call& call, const BattlePassDef& def, const PassRecord& stored) {
    // Any pass other than attendance is counted by stage, so a new pass with another source of
    // points needs its own branch here.
    int64_t points = 0;
    if (def.id == PASS_ATTENDANCE)
        points =
            sql::OneInteger(call.db, "SELECT COUNT(*) FROM battlepass_checkins WHERE uid = ?", call.uid).value_or(0);
    else
        points = stored.stageIndex;
    // With a top of 100, a stage index of 130 gives 100 points.
    return SaturateCast<int32_t>(std::clamp<int64_t>(points, 0, def.maxPoints));
}

BattlePassEntry PassEntryOf(const Call& call, const BattlePassDef& def, const PassRecord& stored) {
    BattlePassEntry entry{.passId = def.id,
                          .points = PassPointsOf(call, def, stored),
                          .maxPoints = def.maxPoints,
                          .premium = PremiumBought(call, def.id),
                          .daysLeft = 0,
                          .claimedFree = {},
                          .claimedPremium = {}};
    // A pass without a season length keeps 0 here. For a 28-day season, day 0 leaves 28, day 27
    // leaves 1 and day 30 leaves 0. The points do not depend on this number.
    if (def.seasonDays > 0)
        entry.daysLeft = SaturateCast<int32_t>(std::max<int64_t>(def.seasonDays - PassSeasonDay(call), 0));
    // Sorting by node puts both claimed lists in rising order, though they are filled from one
    // query.
    SQLite::Statement rows =
        sql::Query(call.db, "SELECT track, node FROM battlepass_claims WHERE uid = ? AND pass_id = ? ORDER BY node",
                   call.uid, def.id);
    while (rows.executeStep()) {
        const std::optional<BattlePassTrack> track = ParseBattlePassTrack(rows.getColumn(0).getString());
        // A track name that no longer parses is left out instead of being counted as free.
        if (!track) continue;
        (*track == BattlePassTrack::Premium ? entry.claimedPremium : entry.claimedFree)
            .push_back(rows.getColumn(1).getInt());
    }
    return entry;
}

/// Both passes and the three balances, as every path answers.
BattlePassStateResponse PassStateOf(const Call& call, const StoredWallet& wallet, const PassRecord& stored) {
    // The wallet is passed apart from the stored record because a claim or purchase has changed
    // its copy, while the stage still comes from the record. Both pass ids must exist in the pass
    // table, since the lookups are dereferenced directly.
    BattlePassMap passes;
    passes.daily_attendance = PassEntryOf(call, *FindBattlePassDef(PASS_ATTENDANCE), stored);
    passes.growth = PassEntryOf(call, *FindBattlePassDef(PASS_GROWTH), stored);
    return {.passes = std::move(passes), .gold = wallet.gold, .diamond = wallet.diamond, .crystal = wallet.crystal};
}

Answer<BattlePassStateResponse> PassState(Call& call) {
    // Both player-access handlers have to handle a call without a player themselves, before any
    // query uses the uid.
    if (call.uid.empty()) return Refusal::Error(400, "No player yet");
    const PassRecord stored = ReadPassRecord(call.db, call.uid);
    return PassStateOf(call, stored.wallet, stored);
}

/// One attendance point a game day, however often the game sends it.
Answer<BattlePassStateResponse> PassCheckIn(Call& call, const EmptyBody& /*request*/) {
    if (call.uid.empty()) return Refusal::Error(400, "No player yet");
    // The row is keyed by game day, and a repeat on the same day is ignored and answered like the
    // first. The settlement is NULL because this path is not a settlement, so the row belongs to
    // none. It goes in before the state is built, so the new point is counted in the reply.
    sql::Run(call.db, "INSERT OR IGNORE INTO battlepass_checkins (uid, day_key, settlement, at) VALUES (?, ?, NULL, ?)",
             call.uid, MailGameDayOf(call.now), call.now.UnixSeconds());
    const PassRecord stored = ReadPassRecord(call.db, call.uid);
    return PassStateOf(call, stored.wallet, stored);
}

/// A settlement. A node pays once a track, once the pass has its points, and the premium track only once bought.
/// Gold, diamonds and crystals are added to the stored balances; any other item is the client's to add.
Answer<BattlePassStateResponse> PassClaim(Call& call, const BattlePassClaimRequest& request) {
    // The checks run from the request's own values to the player's rows, and nothing is written
    // until all have passed. The status tells the cases apart: 400 for an unknown pass, track or
    // node or too few points, 403 for a premium track not bought, 409 for a node already paid.
    const BattlePassDef* def = FindBattlePassDef(request.passId);
    if (!def) return Refusal::Error(400, "No such pass");
    const std::optional<BattlePassTrack> track = ParseBattlePassTrack(request.track);
    if (!track) return Refusal::Error(400, "No such track");
    const BattlePassNode* node = def->Node(request.nodeIndex);
    if (!node) return Refusal::Error(400, "No such node");
    if (*track == BattlePassTrack::Premium && !PremiumBought(call, def->id))
        return Refusal::Error(403, "Premium pass not active");
    const PassRecord stored = ReadPassRecord(call.db, call.uid);
    if (PassPointsOf(call, *def, stored) < node->requiredPoints) return Refusal::Error(400, "Not enough points");
    if (NodeClaimed(call, def->id, *track, request.nodeIndex)) return Refusal::Error(409, "Already claimed");

    // This is a copy; the change reaches the client through the reply, as the handler does not
    // write the record.
    StoredWallet wallet = stored.wallet;
    const BattlePassReward& reward = node->RewardOn(*track);
    // Find gives null for an item that is not a wallet balance; the claim is still recorded below,
    // so the node counts as paid either way. With 500 gold, a reward of 200 gold answers 700.
    if (int64_t* balance = wallet.Find(reward.itemId)) *balance = SaturatingAdd(*balance, int64_t{reward.quantity});
    // This row is what NodeClaimed finds next time, and PassStateOf lists it in this very reply.
    sql::Run(
        call.db, "INSERT INTO battlepass_claims (uid, pass_id, track, node, settlement, at) VALUES (?, ?, ?, ?, ?, ?)",
        call.uid, def->id, BattlePassTrackName(*track), request.nodeIndex, call.settlement, call.now.UnixSeconds());
    return PassStateOf(call, wallet, stored);
}

/// A settlement: the premium track once a pass, paid from the stored balance of its currency.
Answer<BattlePassStateResponse> PassBuyPremium(Call& call, const BattlePassBuyRequest& request) {
    const BattlePassDef* def = FindBattlePassDef(request.passId);
    if (!def) return Refusal::Error(400, "No such pass");
    // Tested before the balance, so a player who already owns the track gets 409 even when short
    // of currency.
    if (PremiumBought(call, def->id)) return Refusal::Error(409, "Premium pass already active");
    const PassRecord stored = ReadPassRecord(call.db, call.uid);
    StoredWallet wallet = stored.wallet;
    int64_t* balance = wallet.Find(def->premiumCurrency);
    // A currency the wallet does not know is a mistake in the pass table and not in the request,
    // hence 500.
    if (!balance) return Refusal::Error(500, "The pass has no price");
    // Comparing first keeps the balance from going below zero; a balance equal to the price is
    // enough and leaves 0.
    if (*balance < def->premiumPrice) return Refusal::Error(400, "Not enough " + def->premiumCurrency + "s");
    *balance -= def->premiumPrice;
    // Inserted before the state is built, so the reply already shows the pass as premium.
    sql::Run(call.db, "INSERT INTO battlepass_premium (uid, pass_id, settlement, at) VALUES (?, ?, ?, ?)", call.uid,
             def->id, call.settlement, call.now.UnixSeconds());
    return PassStateOf(call, wallet, stored);
}

} // namespace

// Claim and purchase need settlement access because their rows store the settlement's id.
void AddBattlePassPaths(PathTable& paths) {
    paths.Get("/battlepass/state", Access::Player, PassState);
    paths.Post("/battlepass/checkin", Access::Player, PassCheckIn);
    paths.Post("/battlepass/claim", Access::Settlement, PassClaim);
    paths.Post("/battlepass/buy-premium", Access::Settlement, PassBuyPremium);
}

} // namespace ostras::server
