/*
 * Checks that growth steps reach the quests that count them. Gold upgrades feed the daily quest,
 * attribute and awakening levels feed the tutorial quest currently active, and a refused step must
 * leave each counter as it was. Each part therefore pairs an attempt that cannot be paid with one
 * that can.
 */
#include <gtest/gtest.h>

#include "game/liveops/QuestSystem.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/progression/AttributeSystem.h"
#include "game/progression/AwakeningSystem.h"
#include "game/progression/CharacterUpgradeManager.h"
#include "rules/frame/PlayerSaveData.h"
#include "tests/game/progression/GrowthFixture.h"

namespace ostras {
namespace {

using Guide = TutorialQuestManager::GuideAction;

/// The quests that count growth: the daily upgrade quest, and a tutorial chain whose two quests count an attribute
/// level and an awakening level.
struct GrowthReports : test::GrowthFixture {
    QuestSystem* quests = nullptr;
    TutorialQuestManager* tutorial = nullptr;

    void SetUp() override {
        GrowthFixture::SetUp();
        quests = &Object::Create("Quests").Add<QuestSystem>();
        quests->FromSaveData(std::nullopt);
        Object& holder = Object::Create("Tutorial");
        // The holder is inactive while the quest list is replaced, so the manager is switched on
        // with these two quests in place.
        holder.SetActive(false);
        tutorial = &holder.Add<TutorialQuestManager>();
        tutorial->quests = {
            TutorialQuestManager::CounterQuest(1, "Level up any Attribute", 1, TutorialEvent::AttributeLevelUp,
                                               Guide::CharacterPanelTab1),
            TutorialQuestManager::CounterQuest(2, "Level up any Awakening stat", 1, TutorialEvent::AwakeningLevelUp,
                                               Guide::CharacterPanelTab2),
        };
        holder.SetActive(true);
        Engine::Step(1.0 / 60.0);
    }
    // Jumps to a quest by restoring a record that names its index: 1 is the attribute quest, 2 the
    // awakening quest.
    void AtQuest(int32_t index) {
        PlayerSaveData record;
        record.tutorialQuestIndex = index;
        tutorial->FromSaveData(&record);
    }
};

TEST_F(GrowthReports, EachGrowthStepCountsForItsQuestAndARefusedOneDoesNot) {
    auto& upgrades = Object::Create("Upgrades").Add<CharacterUpgradeManager>();
    // Enough for one first level at 33 and nothing more. Of the three attempts, the first has no
    // such stat and the last has no gold, so the daily quest counts 1.
    hero->stats.gold = 33;
    EXPECT_FALSE(upgrades.TryUpgrade(7));
    ASSERT_TRUE(upgrades.TryUpgrade(CharacterUpgradeManager::MRES));
    EXPECT_FALSE(upgrades.TryUpgrade(CharacterUpgradeManager::MRES));
    EXPECT_EQ(quests->GetProgress("d_upgrade"), 1);

    auto& attributes = Object::Create("Attributes").Add<AttributeSystem>();
    AtQuest(1);
    EXPECT_FALSE(attributes.Upgrade(0)) << "no points";
    EXPECT_EQ(tutorial->Counter(), 0);
    attributes.GrantPoints(1);
    ASSERT_TRUE(attributes.Upgrade(0));
    EXPECT_EQ(tutorial->Counter(), 1);

    auto& awakening = Object::Create("Awakening").Add<AwakeningSystem>();
    // Moving on also clears the counter: it stood at 1 after the attribute step and reads 0 below.
    AtQuest(2);
    EXPECT_FALSE(awakening.LevelUpStat(0, items)) << "no stones";
    EXPECT_EQ(tutorial->Counter(), 0);
    items->AddItem("awakening_stone", 100);
    ASSERT_TRUE(awakening.LevelUpStat(0, items));
    EXPECT_EQ(tutorial->Counter(), 1);
}

} // namespace
} // namespace ostras
