/*
 * These tests carry skill data from a JSON record into a live scene and back. Load puts a record
 * on the save system, Restore has PlayerInitHelper hand it to the skill system, the passive tree,
 * the stock and the hero, and WriteToSave collects their state into the same record again. A test
 * therefore calls Load before Restore, and reads the components after that. Levels, ranks and
 * pools are tied together by the backfill, so a change to one saved number can move an expected
 * pool.
 */
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/physics/CharacterMover.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentManager.h"
#include "game/items/ItemManager.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillSystem.h"

namespace ostras {
namespace {

/// A record on the save system, a hero whom no record has built yet, and the skill system, the shipped passive
/// tree and the item stock beside it, as the hero's rig brings them.
class SkillSaveTest : public testing::Test {
protected:
    // The step at the end gives the new components a frame before a test restores anything into
    // them. The tree's data is loaded before a PassiveSkillTree is added; if that load fails, the
    // assertion ends the set-up and gtest skips the test body, so the null pointers below are not
    // used.
    void SetUp() override {
        Services::Install({});
        ASSERT_TRUE(PassiveSkillTree::Load(Content::Root()));
        Object& holder = Object::Create("PersistentManagers");
        World::KeepAcrossLoads(holder);
        saves = &Object::Create("SaveSystem", &holder).Add<SaveSystem>();
        Object& root = Object::Create("Hero");
        root.Add<CharacterMover>();
        root.Add<Animator>();
        hero = &root.Add<PlayerController>();
        Object& gear = Object::Create("Items");
        items = &gear.Add<ItemManager>();
        equipment = &gear.Add<EquipmentManager>();
        Object& held = Object::Create("Skills");
        skills = &held.Add<SkillSystem>();
        tree = &held.Add<PassiveSkillTree>();
        Engine::Step(1.0 / 60);
    }
    void TearDown() override { Engine::Shutdown(); }

    // Wraps the fields in an object that already holds a player id and six upgrade levels. The
    // fixed part ends in a comma, so fields must hold at least one member and must not end in a
    // comma itself. The check is an EXPECT because a gtest ASSERT cannot return from a function
    // with a result.
    PlayerSaveData& Load(const std::string& fields) {
        EXPECT_TRUE(
            saves->LoadFromServer(R"({"playerId":"p-1","characterUpgradeLevels":[0,0,0,0,0,0],)" + fields + "}"));
        return *saves->CurrentData();
    }
    // Takes the record in by one call or by the four phases in their order. Both ways must leave
    // the same state, which is why a test can run the same expectations over each.
    static void Restore(PlayerSaveData& record, bool atOnce) {
        if (atOnce) {
            PlayerInitHelper::InitFromSave(&record);
            return;
        }
        PlayerInitHelper::InitFromSave_Phase1(&record);
        PlayerInitHelper::InitFromSave_Phase2(&record);
        PlayerInitHelper::InitFromSave_Phase3(&record);
        PlayerInitHelper::InitFromSave_Phase4(&record);
    }
    // Reads what a node is worth at a given rank from the tree's data, whatever rank the hero
    // holds, so the expected stats follow the shipped numbers. The branch and node must exist, as
    // the pointer is not checked.
    float Value(int branch, int node, int rank) const { return tree->GetNode(branch, node)->GetValue(rank); }
    // Puts a weapon of the wanted type in the weapon slot. Grade and affinity are the same for
    // each type, so that the type is what differs between cases.
    void Wield(WeaponType weapon) {
        equipment->Equip(EquipmentItem::Create(EquipSlot::Weapon, EquipGrade{}, WeaponAffinity::Divine, weapon));
    }

    // Plain pointers to components of the scene, set anew by SetUp for each test and not deleted
    // here.
    SaveSystem* saves = nullptr;
    PlayerController* hero = nullptr;
    ItemManager* items = nullptr;
    EquipmentManager* equipment = nullptr;
    SkillSystem* skills = nullptr;
    PassiveSkillTree* tree = nullptr;
    log::Recording logged;
};

// Level 12 owes every weapon 11 points. The sword spent 3 on levels and 4 on ranks and holds 2, so the backfill,
// which runs after the ranks are back, adds 2; the staff spent nothing and holds nothing, and gets all 11.
constexpr const char* SKILL_FIELDS =
    R"("skillSystemLevel":12,"skillPoints":0,"swordSkillPoints":2,"staffSkillPoints":0,"scytheSkillPoints":11,)"
    R"("skillFragments":33,"breakthroughBooks":4,"activeSkillLevels":[1,2,0,0,0,0,0],)"
    R"("staffSkillLevels":[0,0,0,0,0,0,0],"scytheSkillLevels":[0,0,0,0,0,0,0],)"
    R"("swordEquippedSkills":[5,4,3,2],"staffEquippedSkills":[0,1,2,3],"scytheEquippedSkills":[1,0,3,2],)"
    R"("passiveRanks":[4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
    R"("itemInventoryData":{"itemIds":["skill_fragment","skill_book"],"quantities":[33,4]})";

TEST_F(SkillSaveTest, TheSkillsAndRanksComeBackByEitherPathAndAreWrittenAsTheyCame) {
    for (bool atOnce : {false, true}) {
        // The second pass meets the scene as the first left it, with a staff skill at level 1, 10
        // staff points and 20 fragments. The record is loaded afresh, and the restore has to
        // overwrite all of that to meet the same expectations.
        PlayerSaveData& record = Load(SKILL_FIELDS);
        Restore(record, atOnce);
        EXPECT_EQ(skills->SystemLevel(), 12) << atOnce;
        EXPECT_EQ(skills->SwordSkillPoints(), 4) << atOnce;
        EXPECT_EQ(skills->StaffSkillPoints(), 11) << atOnce;
        // The scythe already holds the 11 it is owed, so the backfill adds nothing here.
        EXPECT_EQ(skills->ScytheSkillPoints(), 11) << atOnce;
        EXPECT_EQ(skills->GetSkillLevels(0), (std::vector<int32_t>{1, 2, 0, 0, 0, 0, 0})) << atOnce;
        EXPECT_EQ(skills->GetEquippedSkills(0), (std::array<int, 4>{5, 4, 3, 2})) << atOnce;
        EXPECT_EQ(tree->GetRank(0, 0), 4) << atOnce;
        EXPECT_EQ(skills->SkillFragments(), 33) << atOnce;
        // Tier D raises all three; the four ranks are Rising Edge's, which adds to no stat.
        EXPECT_FLOAT_EQ(hero->stats.attack, 120.0f * 1.03f) << atOnce;
        EXPECT_FLOAT_EQ(hero->stats.maxHP, 3000.0f * 1.03f) << atOnce;
        EXPECT_FLOAT_EQ(hero->stats.defense, 60.0f * 1.03f) << atOnce;

        // Takes the fragments from the stock and not through the skill system: 33 less 13 leaves
        // the 20 that must turn up in the record.
        ASSERT_TRUE(items->SpendItem("skill_fragment", 13));
        // Buys staff row 2 its first level, which takes one of the 11 staff points and puts a 1 at
        // index 2 of the saved levels.
        skills->UpgradeSkill(1, 2);
        PlayerInitHelper::WriteToSave(&record);
        EXPECT_EQ(record.skillSystemLevel, 12);
        // The single pool stays at 0 on writing, since the points are kept in the three weapon
        // pools.
        EXPECT_EQ(record.skillPoints, 0);
        EXPECT_EQ(record.swordSkillPoints, 4);
        EXPECT_EQ(record.staffSkillPoints, 10);
        EXPECT_EQ(record.skillFragments, 20) << "the stock's count";
        EXPECT_EQ(record.breakthroughBooks, 4);
        EXPECT_EQ(record.staffSkillLevels, (std::vector<int32_t>{0, 0, 1, 0, 0, 0, 0}));
        EXPECT_EQ(record.scytheEquippedSkills, (std::vector<int32_t>{1, 0, 3, 2}));
        ASSERT_TRUE(record.passiveRanks);
        // The ranks are written as one flat list at its full length, zeros included, with branch 0
        // node 0 at the front.
        EXPECT_EQ(record.passiveRanks->size(), 36u);
        EXPECT_EQ(record.passiveRanks->front(), 4);
    }
}

TEST_F(SkillSaveTest, ASavedSlotOutOfRangeIsReportedAndResetAndEverythingElseLoads) {
    std::string fields = SKILL_FIELDS;
    // The 31 is the length of the text being replaced and must change with it. Should SKILL_FIELDS
    // no longer hold that text, find gives npos and replace throws.
    fields.replace(fields.find(R"("staffEquippedSkills":[0,1,2,3])"), 31, R"("staffEquippedSkills":[4,1,2,9])");
    PlayerSaveData& record = Load(fields);
    Restore(record, false);
    EXPECT_TRUE(
        logged.Contains("[Skill] Equipped slots for weapon 1 were invalid (4,1,2,9) — reset to the first four."));
    // Slot 0 asked for skill 4, which is a valid id, but the 9 spoils the list as a whole: none of
    // it is kept.
    EXPECT_EQ(skills->GetEquippedSkills(1), SkillSystem::DefaultEquip());
    EXPECT_EQ(skills->GetEquippedSkills(0), (std::array<int, 4>{5, 4, 3, 2}));
    EXPECT_EQ(skills->GetEquippedSkills(2), (std::array<int, 4>{1, 0, 3, 2}));
    EXPECT_EQ(skills->SystemLevel(), 12);
    EXPECT_EQ(skills->GetSkillLevels(0), (std::vector<int32_t>{1, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(tree->GetRank(0, 0), 4);
    EXPECT_TRUE(hero->SaveDataApplied()) << "the restore went on to the end";
    // The corrected slots are what gets written, so the record no longer holds the bad list.
    PlayerInitHelper::WriteToSave(&record);
    EXPECT_EQ(record.staffEquippedSkills, (std::vector<int32_t>{0, 1, 2, 3}));
}

// A corrupt record: a sword level of -3, a rank of -4 and a staff pool of -6. Read as they stand, the sword would look
// 5 points short and gain them on top of what it is owed, and a reset would take points away.
TEST_F(SkillSaveTest, NegativeSavedLevelsRanksAndPoolsAreReportedAndReadAsZero) {
    std::string fields = SKILL_FIELDS;
    // Each pair swaps one piece of text in the record. The opening bracket is part of the search
    // text, so the number changed is the first of its list.
    for (auto [from, to] :
         {std::pair<std::string_view, std::string_view>{R"("activeSkillLevels":[1,)", R"("activeSkillLevels":[-3,)"},
          {R"("passiveRanks":[4,)", R"("passiveRanks":[-4,)"},
          {R"("staffSkillPoints":0)", R"("staffSkillPoints":-6)"}})
        fields.replace(fields.find(from), from.size(), to);
    PlayerSaveData& record = Load(fields);
    Restore(record, false);
    EXPECT_TRUE(logged.Contains("[Skill] Saved level of weapon 0 row 0 was -3 — read as 0."));
    EXPECT_TRUE(logged.Contains("[Passive] Saved rank of branch 0 node 0 was -4 — read as 0."));
    EXPECT_TRUE(logged.Contains("[Skill] Saved staff skill points was -6 — read as 0."));
    // The bad level becomes 0 by itself; the 2 beside it in the same list is kept.
    EXPECT_EQ(skills->GetSkillLevels(0), (std::vector<int32_t>{0, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(tree->GetRank(0, 0), 0);
    // Owed 11: the sword spent 2 and holds 2, so it gains 7; the staff spent nothing and gains 11.
    EXPECT_EQ(skills->SwordSkillPoints(), 9);
    EXPECT_EQ(skills->StaffSkillPoints(), 11);
    // The sword gets back the 2 points of its second row, 9 + 2 = 11. The rank was read as 0, so
    // the passive reset after it has nothing to refund.
    skills->ResetSkills(0);
    skills->ResetPassives(0);
    EXPECT_EQ(skills->SwordSkillPoints(), 11) << "a reset refunds only what was spent";
    EXPECT_EQ(skills->GetEquippedSkills(0), (std::array<int, 4>{5, 4, 3, 2})) << "the rest loads";

    struct Case {
        int saved, read;
    };
    // A level is held to 1 through 300. The last case sits on the upper bound and must pass
    // without a report.
    for (auto [saved, read] : {Case{0, 1}, {-7, 1}, {301, 300}, {300, 300}}) {
        Restore(Load(R"("skillSystemLevel":)" + std::to_string(saved)), false);
        EXPECT_EQ(skills->SystemLevel(), read) << saved;
        // The recording keeps the messages of earlier cases, so the saved number in the text is
        // what tells this case's report from theirs.
        EXPECT_EQ(logged.Contains(fmt::format("[Skill] Saved skill system level was {} — read as {}.", saved, read)),
                  saved != read)
            << saved;
    }
}

TEST_F(SkillSaveTest, TheStatsTakeTheTierAndThePassivesOfTheWeaponInHand) {
    // Level 10 is the first of tier D, which gives the 0.03 in the sums below.
    PlayerSaveData& record = Load(R"("skillSystemLevel":10)");
    Restore(record, false);
    // Every sword, staff and scythe node that touches the stats, at rank 2.
    for (auto [branch, node] : {std::pair{0, 1},
                                {2, 0},
                                {2, 1},
                                {2, 2},
                                {1, 1},
                                {3, 0},
                                {3, 1},
                                {3, 2},
                                {4, 1},
                                {5, 1},
                                {6, 1},
                                {7, 1},
                                {8, 0},
                                {8, 1}})
        tree->branches[branch].ranks[node] = 2;
    // The stats expected with one weapon in hand. Apart from attack's weapon share and the tier,
    // the numbers are percentages as the nodes state them, and are divided by 100 when compared.
    struct Case {
        WeaponType weapon;
        float attack, hp, reduction, lifeSteal, cooldown, regen;
    };
    // The health of branch 2 node 0 counts with any of the three weapons in hand, so it is part of
    // each row; the other nodes count with their own weapon.
    const float vital = Value(2, 0, 2);
    for (auto [weapon, attack, hp, reduction, lifeSteal, cooldown, regen] : {
             Case{WeaponType::Sword, Value(0, 1, 2), vital, Value(2, 1, 2), Value(2, 2, 2), Value(1, 1, 2), 0.0f},
             {WeaponType::Staff, Value(4, 1, 2), vital + Value(3, 0, 2), Value(3, 1, 2), 0.0f, Value(5, 1, 2),
              Value(3, 2, 2)},
             {WeaponType::Scythe, Value(6, 1, 2), vital + Value(8, 0, 2), Value(8, 1, 2), 0.0f, Value(7, 1, 2), 0.0f},
             // Back to the sword: the staff's and scythe's shares are gone again.
             {WeaponType::Sword, Value(0, 1, 2), vital, Value(2, 1, 2), Value(2, 2, 2), Value(1, 1, 2), 0.0f},
         }) {
        Wield(weapon);
        // The ranks were written straight into the branches, so the stats are composed here from
        // the tier, the ranks and the weapon now held.
        hero->RefreshBonusStats();
        const auto name = static_cast<int>(weapon);
        // The weapon's percentage is a factor of its own, while tier and passives are added
        // together first. With a weapon share of 0.10 and a passive of 6, attack would be 120 ×
        // 1.10 × 1.09 = 143.88.
        EXPECT_FLOAT_EQ(hero->stats.attack,
                        120.0f * (1.0f + equipment->WeaponATKPercent()) * (1.0f + 0.03f + attack / 100.0f))
            << name;
        EXPECT_FLOAT_EQ(hero->stats.maxHP, 3000.0f * (1.0f + 0.03f + hp / 100.0f)) << name;
        // The tier has no part in this stat or the three after it; they come from the passives
        // alone.
        EXPECT_FLOAT_EQ(hero->stats.damageTakenReduction, reduction / 100.0f) << name;
        EXPECT_FLOAT_EQ(hero->stats.lifeSteal, lifeSteal / 100.0f) << name;
        EXPECT_FLOAT_EQ(hero->stats.skillCooldownReduction, cooldown / 100.0f) << name;
        EXPECT_FLOAT_EQ(hero->stats.hpRegenPercent, regen / 100.0f) << name;
    }
    // The sword is still in hand from the last case. Composing must start from the base values, or
    // its life steal would be counted twice.
    hero->RefreshBonusStats();
    EXPECT_FLOAT_EQ(hero->stats.lifeSteal, Value(2, 2, 2) / 100.0f) << "a second composition adds nothing";
}

} // namespace
} // namespace ostras
