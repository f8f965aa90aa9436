#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Json.h"

/// The stage boss's pay, which the server settles and the victory popup shows. Both work it out here, from the same
/// table values and with the same rounding, so that the amounts the popup promises are the ones the wallet gets.
///
/// The ladder counts cleared bosses by one linear index, ten stages a chapter whatever a chapter's length: the server
/// pays a boss once, and only the one right after the last it paid, so that a clear can neither be paid twice nor
/// skip ahead.
namespace ostras {

/// The body of POST "/stage/boss-clear": the 0-based pointers of the boss that was beaten.
struct BossClearRequest {
    int32_t chapter = 0;
    int32_t stage = 0;
    JSON_FIELDS(chapter, stage)
};

/// The reply: what to add to the wallet and the stock, never balances. `bossCleared` is the server's pointer after
/// the call, -1 before the first boss; a claim that pays nothing still answers with it, so that the client can tell
/// a boss paid before from one the server will not pay.
struct BossClearResponse {
    bool paid = false;
    int32_t bossCleared = -1;
    int64_t gold = 0;
    int64_t exp = 0;
    /// Empty for none.
    std::string itemId;
    int32_t amount = 0;
    JSON_FIELDS(paid, bossCleared, gold, exp, itemId, amount)
};

/// Stages a chapter counts for in the linear index.
inline constexpr int32_t STAGES_PER_CLEAR_CHAPTER = 10;

/// chapter × 10 + stage, saturating.
int32_t BossClearIndex(int32_t chapter, int32_t stage);

/// An item a boss drops, as its table gives it.
struct BossDrop {
    std::string itemId;
    int32_t amount = 1;
};

/// What a stage's boss pays before rounding: the boss's base rewards and drops, and the stage's reward and drop
/// multipliers.
struct BossPayBasis {
    int32_t baseGold = 0;
    int32_t baseExp = 0;
    float rewardMult = 1.0f;
    float dropMult = 1.0f;
    std::vector<BossDrop> drops;
};

/// What the boss pays: one item at most, the first drop with an id and an amount above 0.
struct BossPay {
    int64_t gold = 0;
    int64_t exp = 0;
    std::string itemId;
    int32_t amount = 0;
};

/// Gold or experience: base × reward multiplier, rounded half to even (27.5 gives 28, 26.5 gives 26); never below 0.
int64_t BossRewardAmount(int32_t base, float rewardMult);
/// A drop: drop multiplier × amount, rounded half to even, at least 1.
int32_t BossDropAmount(int32_t amount, float dropMult);
BossPay BossPayFor(const BossPayBasis& basis);

/// Every stage boss's pay basis by chapter pointer, then stage pointer, as the chapter tables give them.
struct BossPayTable {
    std::vector<std::vector<BossPayBasis>> chapters;

    /// None for pointers outside the table.
    const BossPayBasis* Find(int32_t chapter, int32_t stage) const;
};

} // namespace ostras
