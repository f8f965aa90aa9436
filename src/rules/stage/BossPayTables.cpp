/*
 * Builds the pay table by walking every chapter's stages and joining each boss's base rewards and
 * drops with its stage's multipliers. Drops are copied unfiltered, as the choice among them is
 * made when the pay is worked out.
 */
#include "rules/stage/BossPayTables.h"

#include "rules/stage/StageScaling.h"

namespace ostras {

BossPayBasis BossPayBasisOf(const EnemyDataSO& boss, const ChapterDataSO* chapter, int stage) {
    BossPayBasis basis{.baseGold = boss.baseGoldReward, .baseExp = boss.baseExpReward};
    if (chapter) {
        // The place repeats every ten chapters, so chapter index 23 has place 3.
        const int place = chapter->chapterIndex % 10;
        basis.rewardMult = StageScaling::GetRewardMultiplier(chapter->tierIndex, place, stage);
        basis.dropMult = StageScaling::GetBossDropMultiplier(chapter->tierIndex, place, stage);
    }
    if (boss.bossRewards)
        for (const BossRewardEntry& entry : *boss.bossRewards) basis.drops.push_back({entry.itemId, entry.amount});
    return basis;
}

BossPayTable BossPayTableOf(const std::vector<ChapterDataSO>& chapters) {
    BossPayTable table;
    for (const ChapterDataSO& chapter : chapters) {
        std::vector<BossPayBasis>& stages = table.chapters.emplace_back();
        for (int stage = 0; stage < chapter.totalStages; ++stage) {
            EnemyRef boss = chapter.GetBossTemplate(stage);
            // A stage without a boss still gets an entry, because the table is looked up by
            // position and a gap would shift the later stages.
            stages.push_back(boss ? BossPayBasisOf(*boss, &chapter, stage) : BossPayBasis{.baseGold = 0, .baseExp = 0});
        }
    }
    return table;
}

std::string BossDropIcon(const EnemyDataSO& boss, std::string_view itemId) {
    if (!boss.bossRewards) return {};
    for (const BossRewardEntry& entry : *boss.bossRewards)
        if (entry.itemId == itemId) return entry.icon;
    return {};
}

} // namespace ostras
