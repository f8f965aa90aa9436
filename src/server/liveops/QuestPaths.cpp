/*
 * Pays quests and milestones out of the player's uploaded record and books each payment as a row
 * of quest_claims. A claim finds its definition, reads the record, settles which period it belongs
 * to, looks for an earlier row, tests the condition, and only then books and answers. Quests are
 * tested against the record's counters, milestones against the points in the booked rows, so
 * quests must be claimed before the milestones they lead to. The reply adds the reward to the
 * record's balances without writing the record.
 */
#include "server/liveops/QuestPaths.h"

#include <algorithm>

#include "base/Numbers.h"
#include "rules/frame/PlayerSaveData.h"
#include "rules/liveops/Quests.h"
#include "server/frame/FramePaths.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

/// The stored record, as the settlement's own upload has just left it; none for a player without one.
std::optional<PlayerSaveData> StoredQuestRecord(Call& call) {
    std::optional<std::string> text = StoredSaveText(call.db, call.uid);
    if (!text) return std::nullopt;
    // A save that does not read as a record counts as no record at all.
    Result<PlayerSaveData> record = json::Read<PlayerSaveData>(*text);
    if (!record) return std::nullopt;
    return *std::move(record);
}

// These words are stored in the period column and used again in each lookup, so changing one would
// cut off the rows already booked under it.
std::string_view QuestPeriodName(QuestType type) {
    return type == QuestType::Weekly ? "weekly" : "daily";
}

/// The period a claim is booked under: the record's own day or Monday, which may be the one before the server's
/// if the game stayed in one scene past the turn, but no older and never ahead.
std::optional<std::string> QuestBookedPeriod(const Call& call, const QuestSaveData& quests, QuestType type) {
    // Shifted back nine hours, the calendar date turns at 09:00 UTC: 08:00 on 2 March becomes
    // 23:00 on 1 March.
    const DateTime gameNow = call.now.AddTicks(-9 * 3600 * DateTime::TICKS_PER_SECOND);
    if (type == QuestType::Daily) {
        const std::string& key = quests.dailyResetDate;
        // The record's own key is returned, not the server's, so a late claim is booked in the day
        // its counters belong to. On game day 12 March, records of 12 and 11 March pass, while
        // those of 10 and 13 March give none.
        if (key == QuestDayKey(gameNow) || key == QuestDayKey(gameNow.AddDays(-1))) return key;
        return std::nullopt;
    }
    const std::string& key = quests.weeklyResetDate;
    // The same allowance by weeks: seven days back always falls in the week just before.
    if (key == QuestWeekKey(gameNow) || key == QuestWeekKey(gameNow.AddDays(-7))) return key;
    return std::nullopt;
}

// Unlike QuestBookedPeriod this does not compare the key with the clock, so the claims of an older
// record can still be listed. The reference lives only as long as the record.
const std::string& QuestBookedKeyOf(const QuestSaveData& quests, QuestType type) {
    return type == QuestType::Weekly ? quests.weeklyResetDate : quests.dailyResetDate;
}

// Quest ids and milestone keys share the claim column, so within one period a milestone key must
// never equal a quest id.
bool QuestAlreadyClaimed(Call& call, QuestType type, const std::string& period, std::string_view key) {
    return sql::OneInteger(call.db,
                           "SELECT 1 FROM quest_claims WHERE uid = ? AND period = ? AND period_key = ? AND claim = ?",
                           call.uid, QuestPeriodName(type), period, key)
        .has_value();
}

/// The points the period's paid quests earned: counted from the rows, which no upload can raise.
int32_t QuestPaidPoints(Call& call, QuestType type, const std::string& period) {
    // The sum over no rows is null and counts as 0. It is clamped while still 64 bits wide, so the
    // narrowing below cannot wrap.
    std::optional<int64_t> points =
        sql::OneInteger(call.db, "SELECT SUM(points) FROM quest_claims WHERE uid = ? AND period = ? AND period_key = ?",
                        call.uid, QuestPeriodName(type), period);
    return static_cast<int32_t>(std::clamp<int64_t>(points.value_or(0), 0, INT32_MAX));
}

// The points are stored as they stand at the claim, so a later change to a quest's points leaves
// the sums of booked periods alone. Callers must have checked QuestAlreadyClaimed first.
void BookQuestClaim(Call& call, QuestType type, const std::string& period, std::string_view key, int32_t points) {
    sql::Run(call.db,
             "INSERT INTO quest_claims (uid, period, period_key, claim, points, settlement, at) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             call.uid, QuestPeriodName(type), period, key, points, call.settlement, call.now.UnixSeconds());
}

/// The record's wallet with the reward added: all three balances, always.
QuestClaimResponse QuestPaying(const PlayerSaveData& record, const std::string& itemId, int32_t quantity) {
    // A negative stored balance counts as 0 before the reward is added: -5 gold and a reward of 20
    // gives 20. A reward that is no currency leaves all three balances as they are and shows only
    // in the granted item.
    auto paid = [&itemId, quantity](std::string_view id, int64_t balance) {
        balance = std::max<int64_t>(balance, 0);
        return itemId == id ? SaturatingAdd(balance, int64_t{quantity}) : balance;
    };
    return QuestClaimResponse{.gold = paid("gold", record.gold),
                              .diamond = paid("diamond", record.diamond),
                              .crystal = paid("crystal", record.crystal),
                              .grantedItemId = itemId,
                              .grantedQuantity = quantity};
}

/// A settlement: pays a quest whose uploaded counter has reached its target, once in its period.
Answer<QuestClaimResponse> ClaimQuestPath(Call& call, const QuestClaimRequest& request) {
    std::optional<QuestDef> quest = FindQuest(request.questId);
    if (!quest) return Refusal::Error(400, "No such quest");
    std::optional<PlayerSaveData> record = StoredQuestRecord(call);
    if (!record || !record->questData) return Refusal::Error(400, "The record holds no quests");
    const QuestSaveData& quests = *record->questData;
    // The quest's type decides which of the record's two reset dates is read, so the quest must be
    // found first.
    std::optional<std::string> period = QuestBookedPeriod(call, quests, quest->type);
    if (!period) return Refusal::Error(400, "The record's quests are of another period");
    const std::string id(quest->id);
    // This comes before the counter test, so a repeated claim gets the 409 whatever the counter
    // says by then.
    if (QuestAlreadyClaimed(call, quest->type, *period, id)) return Refusal::Error(409, QUEST_ALREADY_CLAIMED);

    int32_t counter = 0;
    // Keys and values are two parallel lists; taking the shorter length keeps the loop inside both
    // if they differ. A quest missing from them keeps the counter 0, and of a repeated key the
    // last value counts.
    const size_t pairs = std::min(quests.progressKeys.size(), quests.progressValues.size());
    for (size_t i = 0; i < pairs; ++i)
        if (quests.progressKeys[i] == id) counter = quests.progressValues[i];
    if (counter < quest->targetCount) return Refusal::Error(400, "The quest is not complete");

    BookQuestClaim(call, quest->type, *period, id, quest->pointReward);
    return QuestPaying(*record, std::string(quest->itemReward), quest->itemRewardQty);
}

/// A settlement: pays a milestone of the period once the period's paid quests have earned its points.
Answer<QuestClaimResponse> ClaimMilestonePath(Call& call, const QuestMilestoneClaimRequest& request) {
    std::optional<QuestType> type = QuestTypeNamed(request.type);
    if (!type) return Refusal::Error(400, "type: expected \"Daily\" or \"Weekly\"");
    // The threshold comes from the request, so it must match a milestone of the type before it is
    // compared with any points.
    std::optional<MilestoneReward> milestone = FindMilestone(DefaultMilestones(*type), request.threshold);
    if (!milestone) return Refusal::Error(400, "No such milestone");
    std::optional<PlayerSaveData> record = StoredQuestRecord(call);
    if (!record || !record->questData) return Refusal::Error(400, "The record holds no quests");
    std::optional<std::string> period = QuestBookedPeriod(call, *record->questData, *type);
    if (!period) return Refusal::Error(400, "The record's quests are of another period");
    const std::string key = MilestoneKey(*type, request.threshold);
    if (QuestAlreadyClaimed(call, *type, *period, key)) return Refusal::Error(409, QUEST_ALREADY_CLAIMED);
    // Two paid quests of 20 points make 40, so a threshold of 40 passes and one of 60 does not.
    // Finished quests that are not yet claimed add nothing.
    if (QuestPaidPoints(call, *type, *period) < request.threshold) return Refusal::Error(400, "Not enough points");

    // Booked with 0 points, as a milestone's row falls under the same sum and must not help
    // towards the next one.
    BookQuestClaim(call, *type, *period, key, 0);
    return QuestPaying(*record, milestone->itemId, milestone->quantity);
}

/// What was paid in the record's day and week.
Answer<QuestClaimsResponse> ListQuestClaims(Call& call) {
    QuestClaimsResponse reply;
    std::optional<PlayerSaveData> record = StoredQuestRecord(call);
    if (!record || !record->questData) return reply;
    for (const QuestType type : {QuestType::Daily, QuestType::Weekly}) {
        const std::string& period = QuestBookedKeyOf(*record->questData, type);
        std::vector<std::string>& keys = type == QuestType::Daily ? reply.daily : reply.weekly;
        // Claims booked within the same second are put in order by rowid.
        SQLite::Statement rows =
            sql::Query(call.db,
                       "SELECT claim FROM quest_claims WHERE uid = ? AND period = ? AND period_key = ? ORDER BY at, "
                       "rowid",
                       call.uid, QuestPeriodName(type), period);
        while (rows.executeStep()) keys.push_back(rows.getColumn(0).getString());
        (type == QuestType::Daily ? reply.dailyPoints : reply.weeklyPoints) = QuestPaidPoints(call, type, period);
    }
    return reply;
}

} // namespace

// The claims write the settlement's id into their rows and so need that access; listing only
// reads.
void AddQuestPaths(PathTable& paths) {
    paths.Post("/quest/claim", Access::Settlement, ClaimQuestPath);
    paths.Post("/quest/claim-milestone", Access::Settlement, ClaimMilestonePath);
    paths.Get("/quest/claims", Access::Player, ListQuestClaims);
}

} // namespace ostras::server
