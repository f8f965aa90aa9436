#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "rules/stage/ChapterLook.h"
#include "rules/stage/EnemyDataSO.h"
#include "rules/stage/StageScaling.h"

/// One chapter of the main map's ladder: the enemies of its stages, the boss or bosses that end each of them, its
/// difficulty tier and idle income, its light and its look. The ladder's 120 chapters are twelve tiers of the same
/// ten places, each place written once in content/chapters/places/ (`ChapterPlaceDef`) and named in the order of
/// content/chapters/ladder.json (`ChapterLadderDef`); the stage library makes the chapters from them.
namespace ostras {

using EnemyRef = std::shared_ptr<const EnemyDataSO>;

struct StageEnemyOverride {
    std::vector<EnemyRef> enemyPool;
};

/// Several bosses make a fight against all of them at once.
struct StageBossEntry {
    std::vector<EnemyRef> bossTemplates;
};

struct ChapterDataSO {
    /// The chapter's place in the ladder for scaling, taken modulo 10 as the chapter within its tier.
    int32_t chapterIndex = 0;
    std::string chapterName;
    int32_t totalStages = 10;
    std::vector<EnemyRef> normalEnemyPool;
    /// By stage index; an empty pool keeps the normal one.
    std::vector<StageEnemyOverride> stageEnemyOverrides;
    EnemyRef defaultBossTemplate;
    /// By stage index; an empty list keeps the default boss.
    std::vector<StageBossEntry> stageBossOverrides;
    int32_t tierIndex = 0;
    int32_t idleGoldBase = 8;
    int32_t idleExpBase = 8;
    Color directionalLightColor{0.95f, 0.95f, 0.9f, 1.0f};
    float directionalLightIntensity = 1.0f;
    /// The place's file name, and how it looks.
    std::string place;
    ChapterLook look;

    /// The stage's own pool when it has one that is not empty, else the normal pool.
    const std::vector<EnemyRef>& GetEnemyPool(int stageIndex) const;
    /// The stage's own bosses when it has some, else the default boss alone; none without a default either.
    std::optional<std::vector<EnemyRef>> GetBossTemplates(int stageIndex) const;
    /// The first of those, or the default boss; null when there is none.
    EnemyRef GetBossTemplate(int stageIndex) const;
    EnemyRef BossTemplate() const { return defaultBossTemplate; }
    /// The stage's factors by the chapter's tier and its place within the tier.
    StageMultipliers GetStageMultipliers(int stageIndex) const;
    /// What the stage earns a minute while the player is away, before rounding: its reward factor × base × 30.
    float GetIdleGoldPerMin(int stageIndex) const;
    float GetIdleExpPerMin(int stageIndex) const;
    /// How many bosses the stage's fight has; 1 when it names none.
    int GetBossCount(int stageIndex) const;
};

/// A place as its file writes it, with enemies named by their files.
struct StageEnemyOverrideDef {
    std::vector<std::string> enemyPool;
    JSON_FIELDS(enemyPool)
};

struct StageBossEntryDef {
    std::vector<std::string> bossTemplates;
    JSON_FIELDS(bossTemplates)
};

struct ChapterPlaceDef {
    std::string chapterName;
    int32_t totalStages = 10;
    std::vector<std::string> normalEnemyPool;
    std::vector<StageEnemyOverrideDef> stageEnemyOverrides;
    std::string defaultBossTemplate;
    std::vector<StageBossEntryDef> stageBossOverrides;
    int32_t idleGoldBase = 8;
    int32_t idleExpBase = 8;
    Color directionalLightColor{0.95f, 0.95f, 0.9f, 1.0f};
    float directionalLightIntensity = 1.0f;
    ChapterLook look;

    JSON_FIELDS(chapterName, totalStages, normalEnemyPool, stageEnemyOverrides, defaultBossTemplate, stageBossOverrides,
                idleGoldBase, idleExpBase, directionalLightColor, directionalLightIntensity, look)
};

/// The ladder: how many tiers the places repeat in, and the places in the order they are played.
struct ChapterLadderDef {
    int32_t tiers = 12;
    std::vector<std::string> places;
    JSON_FIELDS(tiers, places)
};

} // namespace ostras
