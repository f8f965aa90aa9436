/*
 * Restores a hero and the systems around it from a saved record, in four slices or in one call,
 * and checks what is later written back. The first slice brings the hero's own stats, the second
 * the item stock, the third the check-in and the idle clock, the last the tutorial and the quests.
 * The last one also marks the hero as built from that player's record, and until then WriteToSave
 * leaves the record alone. Once AttachTo has put the writer on the save system's event, a save
 * copies the live state into the record first.
 */
#include "game/frame/PlayerInitHelper.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/physics/CharacterMover.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/HeroWeapon.h"
#include "game/hero/PlayerController.h"
#include "game/items/EquipmentManager.h"
#include "game/items/ItemManager.h"
#include "game/liveops/IdleRewardSystem.h"
#include "game/liveops/NewcomerCheckinSystem.h"
#include "game/liveops/QuestSystem.h"
#include "game/liveops/TutorialQuestManager.h"
#include "rules/items/EquipmentTables.h"

namespace ostras {
namespace {

// Load puts this id into each record it makes, and the hero must report the same one once its
// restore has ended.
constexpr const char* PLAYER_ID = "9b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f23";

/// The save system on a holder kept across loads, holding a record, and a hero in the scene that no record has
/// built yet. No network: uploads fail quietly.
class PlayerInitHelperTest : public testing::Test {
protected:
    void SetUp() override {
        Services::Install({});
        Object& holder = Object::Create("PersistentManagers");
        World::KeepAcrossLoads(holder);
        saves = &Object::Create("SaveSystem", &holder).Add<SaveSystem>();
        // The hero stands outside the kept holder, so loading another scene destroys it while the
        // save system lives on.
        Object& root = Object::Create("Hero");
        root.Add<CharacterMover>();
        root.Add<Animator>();
        hero = &root.Add<PlayerController>();
        Engine::Step(1.0 / 60);
    }
    // The hero's instance is reached through a static, so the world is taken down after each test
    // and the next one starts with its own.
    void TearDown() override { Engine::Shutdown(); }

    // Loads a record made of the fixed player id and the given JSON members, which go in as they
    // are. With no members the comma is left out too, since a trailing one would not be valid
    // JSON. The reference is to the save system's current record, so changes to it are seen by the
    // next save, and a test takes a new one after loading again.
    PlayerSaveData& Load(const std::string& fields) {
        const std::string comma = fields.empty() ? "" : ",";
        EXPECT_TRUE(saves->LoadFromServer(R"({"playerId":")" + std::string(PLAYER_ID) + "\"" + comma + fields + "}"));
        return *saves->CurrentData();
    }

    // Runs the slices in their order with no frame between them. The order matters: the last slice
    // is the one that opens the record for writing.
    static void RestoreAll(PlayerSaveData* record) {
        PlayerInitHelper::InitFromSave_Phase1(record);
        PlayerInitHelper::InitFromSave_Phase2(record);
        PlayerInitHelper::InitFromSave_Phase3(record);
        PlayerInitHelper::InitFromSave_Phase4(record);
    }

    SaveSystem* saves = nullptr;
    PlayerController* hero = nullptr;
    log::Recording logged;
};

TEST_F(PlayerInitHelperTest, TheHeroComesBackAsTheRecordHoldsIt) {
    struct Case {
        const char* fields;
        const char* name;
        float attack, maxHP, armorPen, defense, magicResist, magicPen;
        bool fellBack;
    };
    // With no upgrades the attack base is 120, and the ten levels in the first entry make it 125;
    // the stored attack of 999 is passed over. In the second case the list is one entry short, so
    // the stored 200 is taken instead. The name "Hero" is the old default and comes back as the
    // new one, while a chosen name such as "Mira" stays.
    for (const auto& [fields, name, attack, maxHP, armorPen, defense, magicResist, magicPen, fellBack] : {
             // The gold upgrades decide the bases when all six are there.
             Case{R"("heroName":"Mira","characterUpgradeLevels":[10,20,5,4,2,0],"attack":999)", "Mira", 125.0f, 3060.0f,
                  21.0f, 61.4f, 60.7f, 20.0f, false},
             // Five are not enough: the stored bases stand.
             {R"("heroName":"Hero","characterUpgradeLevels":[10,20,5,4,2],"attack":200,"maxHP":4000,)"
              R"("armorPenetration":30,"defense":70,"magicResist":80,"magicPenetration":25)",
              "Zorvane#1", 200.0f, 4000.0f, 30.0f, 70.0f, 80.0f, 25.0f, true},
         }) {
        // Cleared for each case, so a fallback logged in one round cannot count for the next.
        logged.Clear();
        PlayerSaveData& record = Load(fields);
        PlayerInitHelper::InitFromSave_Phase1(&record);
        EXPECT_EQ(hero->stats.heroName, name) << fields;
        EXPECT_FLOAT_EQ(hero->BaseAttack(), attack) << fields;
        EXPECT_FLOAT_EQ(hero->BaseMaxHP(), maxHP) << fields;
        EXPECT_FLOAT_EQ(hero->BaseArmorPen(), armorPen) << fields;
        EXPECT_FLOAT_EQ(hero->BaseDefense(), defense) << fields;
        EXPECT_FLOAT_EQ(hero->BaseMagicResist(), magicResist) << fields;
        EXPECT_FLOAT_EQ(hero->BaseMagicPen(), magicPen) << fields;
        // The message is checked both ways: it must be there when the stored bases were used and
        // absent when the upgrades decided.
        EXPECT_EQ(logged.Contains("[Init] No upgrade levels in save — falling back to stored base stats"), fellBack)
            << fields;
    }
}

TEST_F(PlayerInitHelperTest, ABonusSavedOnceIsNotCountedAgainAndTheHeroStartsWhole) {
    // The record's life steal and critical damage already contain bonuses. Taking them over and
    // then adding the bonus sources again would count those twice, so the first slice leaves both
    // at their values without bonuses, 0 and 1.5.
    PlayerSaveData& record = Load(R"("lifeSteal":0.3,"critDamage":2.4,"level":9,"gold":77,"currentExp":5)");
    // Hurt beforehand, so that full health afterwards can only be the restore's doing.
    hero->stats.currentHP = 1.0f;
    PlayerInitHelper::InitFromSave_Phase1(&record);
    EXPECT_EQ(hero->stats.lifeSteal, 0.0f) << "until the composition puts the bonus sources back";
    EXPECT_EQ(hero->stats.critDamage, 1.5f);
    EXPECT_EQ(hero->stats.level, 9);
    EXPECT_EQ(hero->stats.gold, 77);
    EXPECT_EQ(hero->stats.currentExp, 5);
    EXPECT_EQ(hero->stats.currentHP, hero->stats.maxHP);
}

TEST_F(PlayerInitHelperTest, NothingIsWrittenUntilTheRestoreEndsAndThenTheLiveHeroIs) {
    PlayerSaveData& record = Load(R"("heroName":"Hero","gold":10,"autoAttack":false)");
    PlayerInitHelper::InitFromSave_Phase1(&record);
    PlayerInitHelper::InitFromSave_Phase2(&record);
    PlayerInitHelper::InitFromSave_Phase3(&record);
    // The live hero now has 510 gold and the record still 10, so a write at this point would show.
    hero->AddGold(500);
    // A copy of the whole record, so the comparison notices a change in any field it covers, not
    // just the gold.
    const PlayerSaveData before = record;
    PlayerInitHelper::WriteToSave(&record);
    EXPECT_EQ(record, before) << "a half-restored hero writes nothing";
    EXPECT_TRUE(logged.Contains("[Save] WriteToSave BLOCKED — player has no save data applied yet"));

    PlayerInitHelper::InitFromSave_Phase4(&record);
    EXPECT_TRUE(hero->SaveDataApplied());
    EXPECT_EQ(hero->AppliedPlayerId(), PLAYER_ID);
    // The record says false. Changing the live hero after the last slice shows that the write
    // takes its value from the hero.
    hero->autoAttack = true;
    PlayerInitHelper::WriteToSave(&record);
    // The 10 restored by the first slice and the 500 added since. The later slices did not set the
    // gold back to the record's.
    EXPECT_EQ(record.gold, 510);
    EXPECT_EQ(record.heroName, "Zorvane#1") << "the old default name is saved as the new one";
    EXPECT_TRUE(record.autoAttack);
    EXPECT_EQ(record.combatPower, hero->stats.CombatPower());
    EXPECT_EQ(record.attack, hero->BaseAttack()) << "the record keeps bases";
    EXPECT_TRUE(logged.Contains("[PlayerInitHelper] Player initialized: Zorvane#1 Lv.1"));
}

TEST_F(PlayerInitHelperTest, TheWriterIsAttachedOnceForEverySceneAndAgainAfterTheListenersAreDropped) {
    PlayerSaveData& record = Load(R"("gold":10)");
    RestoreAll(&record);
    // Scenes may attach the writer each time they are entered, and the kept save system still has
    // it from the visit before. Attaching must therefore find the listener already there and add
    // no second one.
    for (int visit = 0; visit < 3; ++visit) PlayerInitHelper::AttachTo(*saves);
    EXPECT_EQ(saves->OnBeforeSave.ListenerCount(), 1);

    // Another scene with a hero of its own, restored at once: its saves are written from it.
    World::RegisterScene("Battle", [] {
        Object& root = Object::Create("Hero");
        root.Add<CharacterMover>();
        root.Add<Animator>();
        root.Add<PlayerController>();
    });
    // A Ref turns false when its object is destroyed, which a plain pointer would not tell. It
    // proves that the save below cannot come from the first hero.
    const Ref<PlayerController> mapHero = hero;
    World::LoadScene("Battle");
    Engine::Step(1.0 / 60);
    ASSERT_FALSE(mapHero);
    ASSERT_TRUE(PlayerController::Instance);
    PlayerInitHelper::InitFromSave(saves->CurrentData());
    EXPECT_EQ(saves->OnBeforeSave.ListenerCount(), 1);
    PlayerController::Instance->AddGold(40);
    saves->Save();
    // The new hero starts from the record's 10 and earns 40. The writer attached during the first
    // scene has to look up the present hero when it runs, not keep the one it first met.
    EXPECT_EQ(saves->CurrentData()->gold, 50);

    // Deleting the save drops the listeners. IsAttachedTo has to follow the event's own list: a
    // flag remembered from the first attach would still say yes, and later saves would go without
    // the hero's state.
    saves->DeleteSave();
    EXPECT_FALSE(PlayerInitHelper::IsAttachedTo(*saves));
    PlayerInitHelper::AttachTo(*saves);
    EXPECT_TRUE(PlayerInitHelper::IsAttachedTo(*saves));
    EXPECT_EQ(saves->OnBeforeSave.ListenerCount(), 1);
}

TEST_F(PlayerInitHelperTest, LeavingForAnotherSceneSavesInMemoryOnlyOnceTheHeroIsRestored) {
    PlayerSaveData& record = Load(R"("gold":10)");
    // Gold earned before the restore. The transition must not write it, as the hero's other values
    // do not come from the record yet either.
    hero->AddGold(5);
    PlayerInitHelper::SaveBeforeTransition();
    EXPECT_EQ(saves->CurrentData()->gold, 10);
    EXPECT_TRUE(logged.Contains("[Save] SaveBeforeTransition skipped — player has no save data applied yet"));

    PlayerInitHelper::InitFromSave(&record);
    hero->AddGold(5);
    PlayerInitHelper::SaveBeforeTransition();
    // The restore sets the gold back to 10 before the second 5 is added. Had the earlier 5
    // survived, this would be 20.
    EXPECT_EQ(saves->CurrentData()->gold, 15);
    EXPECT_TRUE(saves->IsDirty()) << "kept in memory, for the next upload";
}

TEST_F(PlayerInitHelperTest, TheItemStockComesBackWithTheEquipmentSliceAndIsSavedAsItStands) {
    auto& items = Object::Create("ItemManager").Add<ItemManager>();
    // Ids and quantities are parallel lists: the entry at one index of the first belongs to the
    // same index of the second, here 7 stones and 2 books.
    PlayerSaveData& record =
        Load(R"("itemInventoryData":{"itemIds":["reforge_stone","skill_book"],"quantities":[7,2]})");
    PlayerInitHelper::InitFromSave_Phase1(&record);
    EXPECT_EQ(items.GetQuantity("reforge_stone"), 0) << "the stock belongs to the second slice";
    PlayerInitHelper::InitFromSave_Phase2(&record);
    EXPECT_EQ(items.GetQuantity("reforge_stone"), 7);
    EXPECT_EQ(items.GetQuantity("skill_book"), 2);
    PlayerInitHelper::InitFromSave_Phase3(&record);
    PlayerInitHelper::InitFromSave_Phase4(&record);
    items.AddItem("reforge_stone", 5);
    PlayerInitHelper::AttachTo(*saves);
    saves->Save();
    ASSERT_TRUE(saves->CurrentData()->itemInventoryData);
    const ItemInventorySaveData& saved = *saves->CurrentData()->itemInventoryData;
    // The two lists must be equally long before a position found in one is used in the other.
    ASSERT_EQ(saved.itemIds.size(), saved.quantities.size());
    const auto stone = std::ranges::find(saved.itemIds, "reforge_stone");
    ASSERT_NE(stone, saved.itemIds.end());
    // The 7 restored and the 5 added. The stone is looked up by its id, so the order in which the
    // stock is saved does not matter.
    EXPECT_EQ(saved.quantities[static_cast<size_t>(stone - saved.itemIds.begin())], 12);
}

TEST_F(PlayerInitHelperTest, TheTutorialChainComesBackWithTheLastSliceOrAtOnceAndIsSavedAsItStands) {
    auto& tutorial = Object::Create("Tutorial").Add<TutorialQuestManager>();
    // A single quest with a goal of 5, so that going from 2 to 3 counts without finishing it and
    // moving the chain on.
    tutorial.quests = {TutorialQuestManager::CounterQuest(1, "Defeat 5 monsters", 5, TutorialEvent::EnemyKilled,
                                                          TutorialQuestManager::GuideAction::None)};
    PlayerSaveData& record = Load(R"("tutorialQuestIndex":1,"tutorialCounter":2)");
    PlayerInitHelper::InitFromSave_Phase1(&record);
    PlayerInitHelper::InitFromSave_Phase2(&record);
    PlayerInitHelper::InitFromSave_Phase3(&record);
    EXPECT_FALSE(tutorial.IsLoaded()) << "the tutorial belongs to the last slice";
    PlayerInitHelper::InitFromSave_Phase4(&record);
    EXPECT_EQ(tutorial.Counter(), 2);
    // Attached before the event is reported, because the report itself causes the save that the
    // next check reads.
    PlayerInitHelper::AttachTo(*saves);
    tutorial.ReportEvent(TutorialEvent::EnemyKilled, 1);
    EXPECT_EQ(saves->CurrentData()->tutorialCounter, 3) << "a count saves the record in memory";

    // A battle scene's restore all at once keeps the further of the two.
    record.tutorialCounter = 1;
    PlayerInitHelper::InitFromSave(&record);
    EXPECT_EQ(tutorial.Counter(), 3);
}

TEST_F(PlayerInitHelperTest, TheCheckinComesBackWithTheThirdSliceOrAtOnceAndIsSavedAsItStands) {
    auto& checkin = Object::Create("Checkin").Add<NewcomerCheckinSystem>();
    // Seven days of the same reward, enough for the calendar to hold the days the record speaks
    // of.
    checkin.rewards.resize(7, CheckinReward{.itemId = "gold", .displayName = "Gold", .quantity = 1});
    PlayerSaveData& record = Load(R"("checkinData":{"claimed":[true,false,true],"firstLoginDate":"2026-02-27"})");
    PlayerInitHelper::InitFromSave_Phase1(&record);
    PlayerInitHelper::InitFromSave_Phase2(&record);
    EXPECT_FALSE(checkin.IsClaimed(0)) << "the check-in belongs to the third slice";
    PlayerInitHelper::InitFromSave_Phase3(&record);
    EXPECT_TRUE(checkin.IsClaimed(2));
    // Days count from 0 at the first login. From 27 February to 2 March 2026 three days pass, as
    // that February has 28, so the fourth day, index 3, is open.
    EXPECT_EQ(checkin.EligibleDay(), 3);
    PlayerInitHelper::InitFromSave_Phase4(&record);
    PlayerInitHelper::AttachTo(*saves);
    saves->Save();
    ASSERT_TRUE(saves->CurrentData()->checkinData);
    EXPECT_EQ(saves->CurrentData()->checkinData->claimed, (std::vector<bool>{true, false, true}));

    // A battle scene restores it too: a record without the check-in leaves it empty, and one without a date starts
    // the calendar today.
    PlayerSaveData& fresh = Load("");
    PlayerInitHelper::InitFromSave(&fresh);
    EXPECT_TRUE(checkin.ToSaveData().claimed.empty());
    EXPECT_EQ(checkin.FirstLoginDate(), "");
    // A check-in that is present but has no date is a different case from none at all: the first
    // starts the calendar today, the second leaves the date empty.
    fresh.checkinData = CheckinSaveData{};
    PlayerInitHelper::InitFromSave(&fresh);
    EXPECT_EQ(checkin.FirstLoginDate(), "2026-03-02");
}

TEST_F(PlayerInitHelperTest, TheQuestsComeBackInTheLastSliceOrAtOnceAndAreSavedAsTheyStand) {
    auto& quests = Object::Create("QuestSystem").Add<QuestSystem>();
    // Both reset dates are the current day of these tests, so neither the daily nor the weekly
    // reset is due and the progress of 12 survives the restore.
    const std::string held =
        R"("questData":{"dailyResetDate":"2026-03-02","weeklyResetDate":"2026-03-02","progressKeys":["d_kill"],)"
        R"("progressValues":[12]})";
    PlayerSaveData& record = Load(held);
    PlayerInitHelper::InitFromSave_Phase1(&record);
    PlayerInitHelper::InitFromSave_Phase2(&record);
    PlayerInitHelper::InitFromSave_Phase3(&record);
    EXPECT_EQ(quests.GetProgress("d_kill"), 0) << "the quests belong to the last slice";
    PlayerInitHelper::InitFromSave_Phase4(&record);
    EXPECT_EQ(quests.GetProgress("d_kill"), 12);
    PlayerInitHelper::AttachTo(*saves);
    // Progress saves the record by itself, so no call to Save is needed before the check for 12 +
    // 3 = 15.
    quests.AddProgress("d_kill", 3);
    ASSERT_TRUE(saves->CurrentData()->questData);
    EXPECT_EQ(saves->CurrentData()->questData->progressValues, std::vector<int32_t>{15}) << "saved in memory";

    PlayerSaveData& again = Load(held);
    PlayerInitHelper::InitFromSave(&again);
    // The live progress stood at 15 and goes back to the record's 12. Quests follow the record,
    // unlike the tutorial, which keeps the further count.
    EXPECT_EQ(quests.GetProgress("d_kill"), 12) << "a battle scene's restore";
}

TEST_F(PlayerInitHelperTest, ARecordWithoutQuestsStartsTheDayAndTheNextSaveWritesIt) {
    auto& quests = Object::Create("QuestSystem").Add<QuestSystem>();
    PlayerSaveData& record = Load("");
    RestoreAll(&record);
    // With no quest data to restore, the daily and weekly resets run, and this login already
    // counts as progress.
    EXPECT_EQ(quests.GetProgress("d_login"), 1);
    EXPECT_GT(logged.Count("WriteToSave BLOCKED"), 0) << "the reset's own save came before the hero was restored";
    // The save made by the reset ran while the last slice was still at work, so its write was held
    // back and the record has no quests yet. They get there with the next save, once the writer is
    // attached.
    EXPECT_FALSE(record.questData);
    PlayerInitHelper::AttachTo(*saves);
    saves->Save();
    ASSERT_TRUE(record.questData);
    EXPECT_EQ(record.questData->dailyResetDate, "2026-03-02");
    EXPECT_EQ(record.questData->progressKeys, (std::vector<std::string>{"d_login", "w_login"}));
}

TEST_F(PlayerInitHelperTest, TheIdleClockComesBackWithTheThirdSliceOrAtOnceAndIsSaved) {
    auto& idle = Object::Create("IdleRewardSystem").Add<IdleRewardSystem>();
    PlayerSaveData& record = Load(R"("idleRewardData":{"lastClaimTicks":639000000000000000})");
    PlayerInitHelper::InitFromSave_Phase2(&record);
    EXPECT_FALSE(idle.LastClaimKnown()) << "the idle clock belongs to the third slice";
    PlayerInitHelper::InitFromSave_Phase3(&record);
    EXPECT_EQ(idle.LastClaim().Ticks(), 639000000000000000);
    PlayerInitHelper::InitFromSave_Phase4(&record);
    // Moved on by a single tick, so that the saved value can be told from the one the record was
    // loaded with.
    idle.FromSaveData(IdleRewardSaveData{.lastClaimTicks = 639000000000000001});
    PlayerInitHelper::AttachTo(*saves);
    saves->Save();
    ASSERT_TRUE(saves->CurrentData()->idleRewardData);
    EXPECT_EQ(saves->CurrentData()->idleRewardData->lastClaimTicks, 639000000000000001);

    PlayerSaveData& fresh = Load("");
    PlayerInitHelper::InitFromSave(&fresh);
    EXPECT_EQ(idle.LastClaim(), IdleRewardSystem::CurrentTime()) << "a record without one starts the count now";
}

TEST_F(PlayerInitHelperTest, TheWornGearComesBackAndTheHeroWearsItByEitherPath) {
    auto& equipment = Object::Create("EquipmentManager").Add<EquipmentManager>();
    // Upgrade levels of zero give plain bases of 120 attack, 3000 health and 60 defense to reckon
    // from. The lists have one entry per slot: the first is the weapon, grade 12 and enhanced to
    // 10, the second the helmet, grade 4 and not enhanced. The other four slots are empty.
    const std::string fields = R"("characterUpgradeLevels":[0,0,0,0,0,0],"equippedData":{)"
                               R"("hasItem":[true,true,false,false,false,false],"gradeIndex":[12,4,0,0,0,0],)"
                               R"("enhanceLevel":[10,0,0,0,0,0],"affinity":[1,2,0,0,0,0],"weaponType":[1,0,0,0,0,0]})";
    // Enhancement multiplies the grade's percentage, not the attack itself: attack is 120 * (1 +
    // percentage * multiplier). The helmet, at level 0, adds its plain percentage.
    const float weaponBonus = EquipmentTable::WEAPON_ATK_PERCENT[12] * ReforgeTable::GetStatMultiplier(10);
    for (bool atOnce : {false, true}) {
        // Taken off at the start of each round, so the second path has to put the gear on itself
        // and cannot pass with what the first one left.
        equipment.Unequip(EquipSlot::Weapon);
        equipment.Unequip(EquipSlot::Helmet);
        PlayerSaveData& record = Load(fields);
        if (atOnce)
            PlayerInitHelper::InitFromSave(&record);
        else
            RestoreAll(&record);
        EXPECT_FLOAT_EQ(hero->stats.attack, 120.0f * (1.0f + weaponBonus)) << atOnce;
        EXPECT_FLOAT_EQ(hero->stats.maxHP, 3000.0f * (1.0f + EquipmentTable::HELMET_HP_PERCENT[4])) << atOnce;
        EXPECT_FLOAT_EQ(hero->stats.defense, 60.0f) << "an empty slot adds nothing";
        EXPECT_EQ(HeroWeapon::Equipped(), (HeroWeapon{WeaponType::Staff, WeaponAffinity::Divine})) << atOnce;

        PlayerInitHelper::WriteToSave(&record);
        // The restore applies the gear to the base it reads. Were the worn attack stored, each
        // save and load would raise the hero's attack again.
        EXPECT_FLOAT_EQ(record.attack, 120.0f) << "the record keeps the base, not the worn attack";
        ASSERT_TRUE(record.equippedData);
        EXPECT_EQ(record.equippedData->enhanceLevel[0], 10);
        EXPECT_EQ(record.equippedData->weaponType[0], WeaponType::Staff);
    }
}

TEST_F(PlayerInitHelperTest, AHeroBuiltFromOneRecordIsNeverSavedIntoAnother) {
    PlayerInitHelper::InitFromSave(&Load(R"("gold":10)"));
    // The live hero now has 100 gold. The record loaded next belongs to another player id, so
    // neither this gold nor the rest of the hero may reach it.
    hero->AddGold(90);
    ASSERT_TRUE(saves->LoadFromServer(R"({"playerId":"11111111-2222-4333-8444-555555555555","gold":3})"));
    saves->Save();
    EXPECT_EQ(saves->CurrentData()->gold, 3) << "the next player does not inherit this hero";
    // A save with nothing written to the record leaves nothing to upload.
    EXPECT_FALSE(saves->IsDirty());
}

} // namespace
} // namespace ostras
