/*
 * Rolls equipment summons on the server and records each one as a row. SummonPath reads the stored
 * wallet, tickets and passes, works out the summon level, then takes one of three branches: free,
 * targeted or paid with diamonds. Each branch makes its checks before it rolls and records the
 * summon afterwards, so a refusal leaves no row. The experience and the free count in the reply
 * are read back from the rows, which is why they come after RecordSummon.
 */
#include "server/shop/GachaPaths.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include <fmt/format.h>

#include "base/Numbers.h"
#include "rules/items/PassList.h"
#include "rules/shop/SummonOdds.h"
#include "rules/shop/SummonRecords.h"
#include "server/frame/FramePaths.h"
#include "server/items/ItemPaths.h"
#include "server/liveops/MailPaths.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

// The kind stored for a grouped summon in place of the requested type's name; the type itself
// still goes into summon_type.
constexpr const char* GACHA_KIND_BULK = "Bulk";

int64_t SummonExperience(SQLite::Database& db, std::string_view uid) {
    return sql::OneInteger(db, "SELECT COALESCE(SUM(pulls), 0) FROM gacha_summons WHERE uid = ?", uid).value_or(0);
}

// Counts rows and not pulls, so a free summon uses up one however many pieces it gives. The day
// matches because RecordSummon writes day_key from the same MailGameDayOf.
int32_t FreeUsedToday(const Call& call) {
    const int64_t used = sql::OneInteger(call.db,
                                         "SELECT count(*) FROM gacha_summons"
                                         " WHERE uid = ? AND kind = ? AND day_key = ?",
                                         call.uid, SUMMON_KIND_FREE, MailGameDayOf(call.now))
                             .value_or(0);
    return SaturateCast<int32_t>(used);
}

/// The wallet and the stock a summon is paid from: those of the stored record, which the settlement's upload has
/// just brought up to date.
struct SummonPurse {
    StoredWallet wallet;
    int64_t tickets = 0;
    bool lifetimePass = false;
};

// A negative ticket count is read as 0, so a broken stock looks the same as an empty one to
// SummonPath.
SummonPurse ReadSummonPurse(Call& call) {
    const json::Value record = StoredSaveValue(call.db, call.uid);
    return {.wallet = StoredWalletOf(record),
            .tickets = std::max<int64_t>(StoredItemCount(record, SummonOdds::TARGETED_TICKET_ID), 0),
            .lifetimePass = StoredItemCount(record, SummonOdds::LIFETIME_PASS_ID) > 0};
}

// Experience sets the base level and passes raise it: the lifetime pass adds 1 and each running
// entry of the monthly pass adds 1, so one of both adds 2. SummonPath calls this before it
// records, so a summon's own pulls count only from the next summon on.
int32_t SummonLevelOf(Call& call, const SummonPurse& purse) {
    int32_t bonus = purse.lifetimePass ? 1 : 0;
    for (const PassEntry& pass : RunningPasses(call.db, call.uid, call.now))
        if (pass.passId == GACHA_MONTHLY_PASS_ID) ++bonus;
    return SummonOdds::EffectiveLevel(SummonOdds::BaseLevelOf(SummonExperience(call.db, call.uid)), bonus);
}

// The lists run in parallel: one index across all five describes one piece, so a push to one needs
// a push to each.
void AppendSummonPiece(SummonResponse& reply, const SummonPiece& piece) {
    reply.slots.push_back(static_cast<int32_t>(piece.slot));
    reply.tiers.push_back(static_cast<int32_t>(piece.grade.tier));
    reply.subLevels.push_back(piece.grade.level);
    reply.affinities.push_back(static_cast<int32_t>(piece.affinity));
    reply.weaponTypes.push_back(static_cast<int32_t>(piece.weaponType));
}

/// Each distinct piece once, in the order it first came, with how many came.
void AppendSummonGroups(SummonResponse& reply, int32_t level, std::optional<EquipSlot> slot, int32_t pulls,
                        Random& random) {
    using Key = std::tuple<int32_t, int32_t, int32_t, int32_t>;
    // Maps a piece's key to its position in reply.counts.
    std::map<Key, size_t> seen;
    for (int32_t pull = 0; pull < pulls; ++pull) {
        const SummonPiece piece = RollSummonPiece(level, slot, random);
        const Key key{static_cast<int32_t>(piece.slot), piece.grade.Index(), static_cast<int32_t>(piece.affinity),
                      static_cast<int32_t>(piece.weaponType)};
        // The size of counts is the position a new group will take, since its piece and its count
        // are pushed together. Rolling A, B, A stores 0 for A and 1 for B, and ends with counts of
        // 2 and 1.
        auto [at, added] = seen.try_emplace(key, reply.counts.size());
        if (added) {
            AppendSummonPiece(reply, piece);
            reply.counts.push_back(1);
        } else {
            ++reply.counts[at->second];
        }
    }
}

void RecordSummon(Call& call, std::string_view kind, int32_t summonType, int32_t pulls) {
    sql::Run(call.db,
             "INSERT INTO gacha_summons (uid, kind, summon_type, pulls, day_key, settlement, at)"
             " VALUES (?, ?, ?, ?, ?, ?, ?)",
             call.uid, kind, summonType, pulls, MailGameDayOf(call.now), call.settlement, call.now.UnixSeconds());
}

/// A settlement. A diamond summon is charged from the stored record's diamonds, a targeted one makes as many pulls
/// as the record holds tickets (the client spends what the reply says), and the free summon, of 30 pulls, comes twice a
/// game day. Milestone bonuses are the client's own and are not rolled here.
Answer<SummonResponse> SummonPath(Call& call, const SummonRequest& request) {
    const SummonPurse purse = ReadSummonPurse(call);
    const int32_t level = SummonLevelOf(call, purse);
    SummonResponse reply{.gold = purse.wallet.gold, .diamond = purse.wallet.diamond, .crystal = purse.wallet.crystal};

    // The free and targeted kinds are matched by name first; any other name has to be one of
    // SummonType.
    if (request.summonType == SUMMON_KIND_FREE) {
        if (FreeUsedToday(call) >= SummonOdds::FREE_PER_DAY) return Refusal::Error(409, "No free summons left today");
        for (int32_t pull = 0; pull < SummonOdds::FREE_SUMMON_PULLS; ++pull)
            AppendSummonPiece(reply, RollSummonPiece(level, std::nullopt, call.random));
        reply.count = SummonOdds::FREE_SUMMON_PULLS;
        RecordSummon(call, SUMMON_KIND_FREE, static_cast<int32_t>(SummonType::All), SummonOdds::FREE_SUMMON_PULLS);
    } else if (request.summonType == SUMMON_KIND_TARGETED) {
        if (request.targetedType < 0 || request.targetedType >= SummonOdds::TARGETED_TYPES)
            return Refusal::Error(400, "No such targeted weapon");
        if (request.count < 1) return Refusal::Error(400, "A summon needs at least one pull");
        // The smallest of the three wins: 50 asked for with 12 tickets held makes 12 pulls, if the
        // cap allows that many. An empty ticket stock gives 0 and is refused just below.
        const auto pulls =
            static_cast<int32_t>(std::min<int64_t>({request.count, purse.tickets, SummonOdds::MAX_PULLS}));
        if (pulls < 1) return Refusal::Error(400, "No targeted summon tickets");
        const auto target = static_cast<TargetedWeaponType>(request.targetedType);
        for (int32_t pull = 0; pull < pulls; ++pull)
            AppendSummonPiece(reply, RollTargetedPiece(level, target, call.random));
        reply.count = pulls;
        RecordSummon(call, SUMMON_KIND_TARGETED, static_cast<int32_t>(SummonType::Weapon), pulls);
    } else {
        const std::optional<SummonType> type = EnumFromName<SummonType>(request.summonType);
        if (!type) return Refusal::Error(400, "No such summon type");
        const int32_t low = request.grouped ? SummonOdds::BULK_MIN_PULLS : 1;
        if (request.count < low || request.count > SummonOdds::MAX_PULLS)
            return Refusal::Error(400, fmt::format("A summon is {} to {} pulls", low, SummonOdds::MAX_PULLS));
        // Widened before the multiplication, so that the product is worked out in 64 bits.
        const int64_t cost = static_cast<int64_t>(SummonOdds::CostPerPull(*type)) * request.count;
        if (purse.wallet.diamond < cost) return Refusal::Error(400, "Not enough diamonds");
        const std::optional<EquipSlot> slot = SummonOdds::SlotOf(*type);
        if (request.grouped) {
            AppendSummonGroups(reply, level, slot, request.count, call.random);
        } else {
            for (int32_t pull = 0; pull < request.count; ++pull)
                AppendSummonPiece(reply, RollSummonPiece(level, slot, call.random));
        }
        reply.count = request.count;
        reply.currency = SUMMON_CURRENCY_DIAMOND;
        // Only the reply carries the lowered balance; the stored record is not written here.
        reply.diamond = purse.wallet.diamond - cost;
        RecordSummon(call, request.grouped ? GACHA_KIND_BULK : request.summonType, static_cast<int32_t>(*type),
                     request.count);
    }
    // Read once the row is in: 100 pulls on record and a summon of 30 give 130.
    reply.summonExp = SaturateCast<int32_t>(SummonExperience(call.db, call.uid));
    reply.freeUsed = FreeUsedToday(call);
    return reply;
}

// Without a player the answer is the default state and not a refusal.
Answer<FreeStateResponse> GachaFreeState(Call& call) {
    if (call.uid.empty()) return FreeStateResponse{};
    return FreeStateResponse{.used = FreeUsedToday(call)};
}

} // namespace

void AddGachaPaths(PathTable& paths) {
    paths.Post("/gacha/summon", Access::Settlement, SummonPath);
    paths.Get("/gacha/free-state", Access::Player, GachaFreeState);
}

} // namespace ostras::server
