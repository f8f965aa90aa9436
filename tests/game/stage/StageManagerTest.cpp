/*
 * Drives one StageManager through its chapter and stage pointer, its loading, its boss challenge
 * and its scaling. The fixture builds the chapters in memory, switches the holder on once
 * chapters, light and listener are in place, and steps the engine so that the first stage is
 * loaded before a test begins. The manager counts chapters and stages from zero, while
 * OnStageChanged reports them from one. SetProgress moves the pointer and loads, SetStage only
 * moves it, and the sun's light shows which of the two took place.
 */
#include "game/stage/StageManager.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/render/Lights.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

// Enemies are shared pointers, so the comparisons of pools and bosses below hold only when a
// chapter hands back these same objects.
EnemyRef Kind(const char* id, bool boss = false) {
    auto kind = std::make_shared<EnemyDataSO>();
    kind->id = id;
    kind->enemyName = id;
    kind->isBoss = boss;
    return kind;
}

/// Three chapters of ten stages; the second has its own pool and two bosses on its stage 5, the third no boss.
class StageManagerTest : public testing::Test {
protected:
    void SetUp() override {
        std::vector<ChapterDataSO> chapters(3);
        for (int index = 0; index < 3; ++index) {
            chapters[index].chapterIndex = index;
            chapters[index].chapterName = "Chapter " + std::to_string(index + 1);
            chapters[index].normalEnemyPool = {goblin};
            // Red runs 0.1, 0.2, 0.3 and intensity 1, 2, 3, so the sun alone tells which chapter
            // was loaded last.
            chapters[index].directionalLightColor = Color{0.1f * static_cast<float>(index + 1), 0.5f, 0.5f, 1.0f};
            chapters[index].directionalLightIntensity = 1.0f + static_cast<float>(index);
        }
        chapters[0].defaultBossTemplate = chief;
        chapters[1].defaultBossTemplate = chief;
        // Overrides are indexed by stage from zero. Only entry 2 names enemies, and stages from 3
        // on have no entry.
        chapters[1].stageEnemyOverrides = {{}, {{}}, {{wolf, goblin}}};
        chapters[1].stageBossOverrides = {{}, {}, {}, {}, {{chief, witch}}};

        Object& holder = Object::Create("Stage");
        // Kept inactive until the fields are set and the listener is subscribed, so that the first
        // load finds its chapters and is recorded in changes.
        holder.SetActive(false);
        stage = &holder.Add<StageManager>();
        stage->allChapters = std::move(chapters);
        sun = &Object::Create("Sun").Add<Light>();
        stage->directionalLight = sun;
        // The handler writes to the fixture through this, and TearDown shuts the engine down
        // before the fixture is destroyed.
        stage->OnStageChanged.SubscribeForever([this](int chapter, int at) { changes.emplace_back(chapter, at); });
        holder.SetActive(true);
        // After this step the first stage is loaded and changes holds {1, 1}.
        Engine::Step(0.02);
    }
    void TearDown() override { Engine::Shutdown(); }

    EnemyRef goblin = Kind("goblin"), wolf = Kind("wolf"), chief = Kind("chief", true), witch = Kind("witch", true);
    StageManager* stage = nullptr;
    Light* sun = nullptr;
    std::vector<std::pair<int, int>> changes;
};

TEST_F(StageManagerTest, LoadsItsStageAtStartAndRestoresASavedPointerClampedIntoTheLadder) {
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 1}}));
    struct Case {
        int chapter, stage, wantChapter, wantStage;
    };
    // Too high stops at the last chapter and stage, too low at the first, and (1, 4) is kept. (2,
    // 10) shows the stage held to 9, the last of ten, while its chapter is valid.
    for (auto [chapter, at, wantChapter, wantStage] :
         {Case{99, 99, 2, 9}, {-1, -5, 0, 0}, {1, 4, 1, 4}, {2, 10, 2, 9}}) {
        changes.clear();
        stage->SetProgress(chapter, at);
        EXPECT_EQ(stage->CurrentChapter(), wantChapter) << chapter << ", " << at;
        EXPECT_EQ(stage->CurrentStage(), wantStage) << chapter << ", " << at;
        // Exactly one report for each call, with both numbers one above the index: (2, 9) is
        // reported as {3, 10}.
        EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{wantChapter + 1, wantStage + 1}}));
        // The chapter's light comes with it.
        EXPECT_FLOAT_EQ(sun->intensity, 1.0f + static_cast<float>(wantChapter));
        EXPECT_FLOAT_EQ(sun->color.r, 0.1f * static_cast<float>(wantChapter + 1));
    }
}

TEST_F(StageManagerTest, SetStageMovesThePointerWithoutLoadingAndEndsAChallenge) {
    stage->ChallengeBoss();
    ASSERT_TRUE(stage->IsBossFight());
    // No chapter has an intensity of 7, so a load would overwrite the mark.
    sun->intensity = 7.0f;
    changes.clear();
    // Stage 10 is held to index 9, which is reported as 10.
    stage->SetStage(0, 10);
    EXPECT_EQ(stage->CurrentStage(), 9);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 10}}));
    EXPECT_FALSE(stage->IsBossFight());
    EXPECT_FLOAT_EQ(sun->intensity, 7.0f) << "nothing was loaded";
    stage->ReloadStage();
    EXPECT_FLOAT_EQ(sun->intensity, 1.0f);
}

TEST_F(StageManagerTest, PicksEachStagesPoolAndBosses) {
    const ChapterDataSO& second = stage->allChapters[1];
    EXPECT_EQ(second.GetEnemyPool(0), std::vector<EnemyRef>{goblin}) << "no override";
    EXPECT_EQ(second.GetEnemyPool(1), std::vector<EnemyRef>{goblin}) << "an empty override";
    EXPECT_EQ(second.GetEnemyPool(2), (std::vector<EnemyRef>{wolf, goblin}));
    // A stage below zero falls back to the chapter's own pool instead of indexing the overrides.
    EXPECT_EQ(second.GetEnemyPool(-1), std::vector<EnemyRef>{goblin});
    EXPECT_EQ(second.GetBossCount(4), 2);
    EXPECT_EQ(second.GetBossTemplate(4), chief);
    EXPECT_EQ(*second.GetBossTemplates(4), (std::vector<EnemyRef>{chief, witch}));
    EXPECT_EQ(*second.GetBossTemplates(3), std::vector<EnemyRef>{chief}) << "an empty boss list keeps the default";
    const ChapterDataSO& third = stage->allChapters[2];
    // Without a boss there is no list to follow, so a caller must test the result before it
    // dereferences it.
    EXPECT_FALSE(third.GetBossTemplates(0));
    EXPECT_EQ(third.GetBossTemplate(0), nullptr);
    // The count is 1 even here, so it cannot tell whether a boss exists; the template can.
    EXPECT_EQ(third.GetBossCount(0), 1);
}

TEST_F(StageManagerTest, AChallengeNeedsABossAndRunsOnce) {
    log::Recording log;
    stage->SetProgress(2, 0);
    stage->ChallengeBoss();
    EXPECT_FALSE(stage->IsBossFight());
    EXPECT_EQ(log.Count(log::Level::Warning), 1);
    stage->SetProgress(0, 3);
    stage->ChallengeBoss();
    EXPECT_TRUE(stage->IsBossFight());
    stage->EndBossFight();
    EXPECT_FALSE(stage->IsBossFight());
}

TEST_F(StageManagerTest, OnlyTheLastChaptersLastStageIsTheTop) {
    struct Case {
        int chapter, stage;
        bool top;
    };
    // Stage 9 is the last of its chapter in each of the first two rows, yet more chapters follow.
    for (auto [chapter, at, top] : {Case{0, 9, false}, {1, 9, false}, {2, 8, false}, {2, 9, true}}) {
        stage->SetProgress(chapter, at);
        EXPECT_EQ(stage->IsMaxStage(), top) << chapter << ", " << at;
    }
}

TEST_F(StageManagerTest, WithoutChaptersNothingLoads) {
    log::Recording log;
    stage->allChapters.clear();
    changes.clear();
    stage->SetProgress(3, 3);
    EXPECT_EQ(stage->CurrentChapterData(), nullptr);
    EXPECT_EQ(stage->CurrentChapter(), 0);
    EXPECT_EQ(stage->CurrentStage(), 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(log.Count(log::Level::Error), 1);
    EXPECT_FALSE(stage->IsMaxStage());
    // With no chapter to scale by, the multipliers are the neutral ones.
    EXPECT_EQ(stage->CurrentMultipliers(), NEUTRAL_STAGE);
}

TEST_F(StageManagerTest, AStageIsScaledByItsChaptersTierAndPlace) {
    ChapterDataSO& second = stage->allChapters[1];
    second.tierIndex = 1;
    // Unlike the chapter's position in the list, which is 1, so the result shows that the scaling
    // reads chapterIndex.
    second.chapterIndex = 13;
    stage->SetProgress(1, 4);
    // Tier 1, the chapter's place 13 mod 10 = 3, stage 4: global index 134.
    EXPECT_EQ(stage->CurrentMultipliers(), StageScaling::GetMultipliers(1, 3, 4));
    // The reward is the root of the global index plus one: √(134 + 1), about 11.62.
    EXPECT_FLOAT_EQ(stage->CurrentMultipliers().reward, std::sqrt(135.0f));

    // Idle income: the reward factor × base × 100 × 0.3; 240 a minute at the very first stage with the defaults.
    const ChapterDataSO& first = stage->allChapters[0];
    // At global index 0 the factor is √1 = 1, so 240 comes from a default base of 8: 8 × 100 ×
    // 0.3.
    EXPECT_FLOAT_EQ(first.GetIdleGoldPerMin(0), 240.0f);
    EXPECT_FLOAT_EQ(first.GetIdleExpPerMin(0), 240.0f);
    second.idleGoldBase = 10;
    second.idleExpBase = 4;
    // About 11.62 × 10 × 30 = 3486 gold a minute.
    EXPECT_FLOAT_EQ(second.GetIdleGoldPerMin(4), std::sqrt(135.0f) * 10.0f * 100.0f * 0.3f);
    EXPECT_FLOAT_EQ(second.GetIdleExpPerMin(4), std::sqrt(135.0f) * 4.0f * 100.0f * 0.3f);
}

} // namespace
} // namespace ostras
