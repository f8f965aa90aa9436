/*
 * Answers what a stage of a chapter fights and what it pays. Enemy and boss lookups try the
 * stage's own override first and fall back to the chapter's defaults; the single boss and the boss
 * count both build on GetBossTemplates. Multipliers and idle income come from StageScaling.
 */
#include "rules/stage/ChapterDataSO.h"

namespace ostras {

// The reference points into this chapter, so it holds only while the chapter lives and its lists
// stay unchanged.
const std::vector<EnemyRef>& ChapterDataSO::GetEnemyPool(int stageIndex) const {
    if (stageIndex >= 0 && stageIndex < static_cast<int>(stageEnemyOverrides.size())) {
        const std::vector<EnemyRef>& own = stageEnemyOverrides[static_cast<size_t>(stageIndex)].enemyPool;
        if (!own.empty()) return own;
    }
    return normalEnemyPool;
}

std::optional<std::vector<EnemyRef>> ChapterDataSO::GetBossTemplates(int stageIndex) const {
    if (stageIndex >= 0 && stageIndex < static_cast<int>(stageBossOverrides.size())) {
        const std::vector<EnemyRef>& own = stageBossOverrides[static_cast<size_t>(stageIndex)].bossTemplates;
        if (!own.empty()) return own;
    }
    // A null default yields no list rather than a list holding null; GetBossCount then says 1
    // while GetBossTemplate returns null.
    if (!defaultBossTemplate) return std::nullopt;
    return std::vector<EnemyRef>{defaultBossTemplate};
}

EnemyRef ChapterDataSO::GetBossTemplate(int stageIndex) const {
    std::optional<std::vector<EnemyRef>> bosses = GetBossTemplates(stageIndex);
    if (!bosses || bosses->empty()) return defaultBossTemplate;
    return bosses->front();
}

int ChapterDataSO::GetBossCount(int stageIndex) const {
    std::optional<std::vector<EnemyRef>> bosses = GetBossTemplates(stageIndex);
    return bosses ? static_cast<int>(bosses->size()) : 1;
}

StageMultipliers ChapterDataSO::GetStageMultipliers(int stageIndex) const {
    return StageScaling::GetMultipliers(tierIndex, chapterIndex % 10, stageIndex);
}

float ChapterDataSO::GetIdleGoldPerMin(int stageIndex) const {
    // With tier 0, chapter 0, stage 3 and base 8: 2 × 8 × 30 = 480.
    return StageScaling::GetRewardMultiplier(tierIndex, chapterIndex % 10, stageIndex) *
           static_cast<float>(idleGoldBase) * 100.0f * 0.3f;
}

float ChapterDataSO::GetIdleExpPerMin(int stageIndex) const {
    return StageScaling::GetRewardMultiplier(tierIndex, chapterIndex % 10, stageIndex) *
           static_cast<float>(idleExpBase) * 100.0f * 0.3f;
}

} // namespace ostras
