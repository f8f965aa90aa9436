/*
 * Works out a boss's pay from its basis and finds that basis by chapter and stage. Gold and
 * experience are scaled by the reward multiplier, the one drop by the drop multiplier.
 */
#include "rules/stage/BossClear.h"

#include <algorithm>

#include "base/Numbers.h"

namespace ostras {

int32_t BossClearIndex(int32_t chapter, int32_t stage) {
    return SaturatingAdd(SaturatingMul(chapter, STAGES_PER_CLEAR_CHAPTER), stage);
}

int64_t BossRewardAmount(int32_t base, float rewardMult) {
    return std::max<int64_t>(RoundToLong(static_cast<float>(base) * rewardMult), 0);
}

int32_t BossDropAmount(int32_t amount, float dropMult) {
    return std::max(RoundToInt(dropMult * static_cast<float>(amount)), 1);
}

BossPay BossPayFor(const BossPayBasis& basis) {
    BossPay pay{.gold = BossRewardAmount(basis.baseGold, basis.rewardMult),
                .exp = BossRewardAmount(basis.baseExp, basis.rewardMult)};
    // Entries without an id or amount are passed over; if none is left, the item stays empty and
    // its amount 0.
    auto drop = std::ranges::find_if(basis.drops,
                                     [](const BossDrop& entry) { return !entry.itemId.empty() && entry.amount > 0; });
    if (drop != basis.drops.end()) {
        pay.itemId = drop->itemId;
        pay.amount = BossDropAmount(drop->amount, basis.dropMult);
    }
    return pay;
}

const BossPayBasis* BossPayTable::Find(int32_t chapter, int32_t stage) const {
    // The negative test must come first, since the size comparison lets negatives through and the
    // cast would make them huge indexes.
    if (chapter < 0 || std::cmp_greater_equal(chapter, chapters.size())) return nullptr;
    const std::vector<BossPayBasis>& stages = chapters[static_cast<size_t>(chapter)];
    if (stage < 0 || std::cmp_greater_equal(stage, stages.size())) return nullptr;
    return &stages[static_cast<size_t>(stage)];
}

} // namespace ostras
