/*
 * Turns souls held in the stored record into rune rolls and stone experience. Convert reads the
 * record, limits the request to what is held, and hands the numbers to ConvertSouls, which touches
 * no database and draws only from the Random it is given. Afterwards Convert writes one
 * soul_converts row, whose roll count feeds the starting counter of the next call. The souls spent
 * and the grown stone go out in the reply; the handler itself does not write them back to the
 * record.
 */
#include "server/progression/SoulStonePaths.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/JsonValue.h"
#include "base/Numbers.h"
#include "rules/items/RuneTable.h"
#include "server/frame/FramePaths.h"
#include "server/items/ItemPaths.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

constexpr std::string_view SOUL_ITEM_ID = "divine_soul";
/// The most souls one feed consumes, however many it asks for.
constexpr int32_t MOST_SOULS_A_FEED = 50000;

/// What the stored record says of the souls and the stone.
struct StoneRecord {
    // With this default, a player whose record is absent or unreadable holds no souls, so a feed
    // consumes nothing.
    int64_t souls = 0;
    SoulStoneCurve::State stone;
    int64_t totalRolls = 0;
};

// A missing or unparsable record is not an error here: the defaults are returned and the feed goes
// on with them.
StoneRecord ReadStoneRecord(SQLite::Database& db, std::string_view uid) {
    StoneRecord read;
    std::optional<std::string> text = StoredSaveText(db, uid);
    if (!text) return read;
    Result<json::Value> record = json::Parse(*text);
    if (!record) return read;
    read.souls = StoredItemCount(*record, SOUL_ITEM_ID);
    const json::Value& stone = (*record)["soulStoneData"];
    // A missing or non-integer level reads as 1 and missing experience as 0; numbers too large for
    // 32 bits stop at the limit instead of wrapping.
    read.stone.level = SaturateCast<int32_t>(stone["level"].AsInt64().value_or(1));
    read.stone.currentExp = SaturateCast<int32_t>(stone["currentExp"].AsInt64().value_or(0));
    read.totalRolls = stone["totalRolls"].AsInt64().value_or(0);
    return read;
}

/// The roll counter, never below what the feeds kept so far have made: a record may lag behind.
int64_t RollsKept(SQLite::Database& db, std::string_view uid) {
    // SUM over no rows is NULL in SQL, so COALESCE makes a first feed start from 0.
    return sql::OneInteger(db, "SELECT COALESCE(SUM(rolls), 0) FROM soul_converts WHERE uid = ?", uid).value_or(0);
}

ConvertEntry Roll(Random& random) {
    // The upper bound is exclusive, as the + 1 on the other draws shows. The loop walks the rows
    // and takes each weight passed off the pick: with weights 70 and 30, a pick of 75 passes the
    // first row, becomes 5 and lands in the second.
    int pick = random.Int(0, SoulConvertTable::SOUL_ROLL_WEIGHT_TOTAL);
    // The last row stands if the weights add up to less than the total.
    const SoulRollRow* row = &SoulConvertTable::ROWS.back();
    for (const SoulRollRow& candidate : SoulConvertTable::ROWS) {
        if (pick < candidate.weight) {
            row = &candidate;
            break;
        }
        pick -= candidate.weight;
    }
    // Braced initializers run left to right, so the type is drawn before the amount; swapping them
    // changes what a given random sequence yields.
    return {.runeType = random.Int(1, RuneTable::RUNE_TYPE_COUNT + 1),
            .runeRarity = static_cast<int32_t>(row->rarity),
            .amount = random.Int(row->minAmount, row->maxAmount + 1)};
}

Answer<ConvertResponse> Convert(Call& call, const ConvertRequest& request) {
    const StoneRecord record = ReadStoneRecord(call.db, call.uid);
    const int64_t wanted = std::clamp<int64_t>(request.souls, 1, MOST_SOULS_A_FEED);
    // A request of 0 or less counts as 1, and the souls held cap the rest: 10 asked with 3 held
    // feeds 3, and 80000 asked with 60000 held feeds 50000.
    const auto souls = static_cast<int32_t>(std::clamp<int64_t>(record.souls, 0, wanted));
    // The larger count wins: a record at 120 with rows adding up to 150 starts from 150.
    const int64_t rollsBefore = std::max(record.totalRolls, RollsKept(call.db, call.uid));
    ConvertResponse reply = ConvertSouls(souls, record.stone, rollsBefore, call.random);
    // A feed of nothing leaves no row but is still answered. The row stores this feed's rolls, not
    // the running total, because RollsKept sums the column.
    if (souls > 0)
        sql::Run(call.db, "INSERT INTO soul_converts (uid, souls, rolls, settlement, at) VALUES (?, ?, ?, ?, ?)",
                 call.uid, souls, reply.totalRolls - rollsBefore, call.settlement, call.now.UnixSeconds());
    return reply;
}

} // namespace

ConvertResponse ConvertSouls(int32_t souls, SoulStoneCurve::State stone, int64_t totalRolls, Random& random) {
    ConvertResponse reply;
    // A negative count becomes 0 before the cast to size_t below, where it would turn into a huge
    // reservation.
    reply.soulsSpent = std::max(0, souls);
    std::vector<SoulRolls> perSoul;
    perSoul.reserve(static_cast<size_t>(reply.soulsSpent));
    // Grouped in the order a pair first came up, so that the reply reads as the souls were fed.
    std::map<std::pair<int32_t, int32_t>, size_t> groupIndex;
    std::vector<ConvertEntry> grouped;
    for (int32_t soul = 0; soul < reply.soulsSpent; ++soul) {
        std::vector<ConvertEntry> rolls;
        rolls.reserve(SoulConvertTable::SOUL_ROLLS_PER_SOUL);
        for (int32_t roll = 0; roll < SoulConvertTable::SOUL_ROLLS_PER_SOUL; ++roll) {
            const ConvertEntry entry = Roll(random);
            rolls.push_back(entry);
            // The current size is the index a new pair will get, so it must be read before the
            // push_back. If the pair is known, the map keeps its old index: pairs (1,2), (3,0),
            // (1,2) fill slots 0 and 1, and the third adds to slot 0.
            auto [at, added] = groupIndex.try_emplace({entry.runeType, entry.runeRarity}, grouped.size());
            if (added) {
                grouped.push_back(entry);
            } else {
                grouped[at->second].amount = SaturatingAdd(grouped[at->second].amount, entry.amount);
            }
        }
        perSoul.push_back({.rolls = std::move(rolls)});
    }
    // The count is widened first so that the product is computed in 64 bits.
    const SoulStoneCurve::State grown =
        SoulStoneCurve::Grow(stone, static_cast<int64_t>(reply.soulsSpent) * SoulConvertTable::SOUL_EXP);
    reply.perSoul = std::move(perSoul);
    reply.grouped = std::move(grouped);
    reply.level = grown.level;
    reply.currentExp = grown.currentExp;
    reply.totalRolls =
        SaturatingAdd(totalRolls, static_cast<int64_t>(reply.soulsSpent) * SoulConvertTable::SOUL_ROLLS_PER_SOUL);
    return reply;
}

void AddSoulStonePaths(PathTable& paths) {
    paths.Post("/rune/convert", Access::Settlement, Convert);
}

} // namespace ostras::server
