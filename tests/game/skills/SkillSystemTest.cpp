/*
 * These tests drive the skill system directly: setters put it at a level or fill its pools, an
 * action is tried, and the state and the events raised are compared. Upgrading the system costs
 * fragments and books and pays a point into each weapon's pool; those points buy skill levels and
 * passive ranks. The backfill and the resets depend on that balance, with level minus one points
 * owed to a weapon, up to a hundred. The tests without an item stock use the system's own fragment
 * and book counts.
 */
#include "game/skills/SkillSystem.h"

#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/items/ItemManager.h"
#include "game/skills/PassiveSkillTree.h"
#include "tests/game/skills/SkillSceneFixture.h"

namespace ostras {
namespace {

/// The skill system and the shipped passive tree of a scene; the item stock only where a test adds it.
class SkillSystemTest : public test::SkillSceneFixture {
protected:
    /// Writes down every event of the system, in the order raised.
    void Record(std::vector<std::string>& heard) {
        // The handlers keep a reference to heard and are not taken off again here, so the vector
        // has to outlive whatever raises these events. A skill's entry names its weapon and row,
        // as in 0:Phantom Slash, while the others are fixed words.
        skills->OnSystemUpgraded.SubscribeForever([&heard] { heard.push_back("system"); });
        skills->OnSkillUpgraded.SubscribeForever([&heard](int weapon, SkillSlotData& row) {
            heard.push_back(std::to_string(weapon) + ":" + row.skillName);
        });
        skills->OnResourceChanged.SubscribeForever([&heard] { heard.push_back("resource"); });
        skills->OnEquipChanged.SubscribeForever([&heard] { heard.push_back("equip"); });
    }
};

TEST_F(SkillSystemTest, EachSystemLevelCostsFragmentsAndAtBreakthroughsBooks) {
    // The costs are those of leaving the given level: 9 needs 5 books because the next level is a
    // breakthrough, while 10 needs none. A nextBreakthrough of -1 means that none is left.
    struct Case {
        int32_t level;
        int32_t fragments, books;
        SkillTier tier;
        float bonus;
        int32_t nextBreakthrough;
    };
    for (auto [level, fragments, books, tier, bonus, next] : {
             Case{1, 20, 0, SkillTier::E, 0.0f, 10},
             {9, 20, 5, SkillTier::E, 0.0f, 10},
             {10, 60, 0, SkillTier::D, 0.03f, 20},
             {19, 60, 15, SkillTier::D, 0.03f, 20},
             {39, 540, 100, SkillTier::B, 0.12f, 40},
             {40, 1600, 0, SkillTier::A, 0.18f, 60},
             {80, 15000, 0, SkillTier::SS, 0.36f, 100},
             {99, 15000, 1500, SkillTier::SS, 0.36f, 100},
             // Past the last breakthrough a level is cheaper in fragments than the one before, but costs books.
             {100, 12000, 15, SkillTier::SSS, 0.5f, -1},
             {150, 20000, 22, SkillTier::SSS, 0.6225f, -1},
             {299, 65000, 48, SkillTier::SSS, 0.98755f, -1},
         }) {
        // Sets the level outright, with no cost, so that the table can jump between levels.
        skills->SetSystemLevel(level);
        EXPECT_EQ(skills->GetFragmentCost(), fragments) << level;
        EXPECT_EQ(skills->GetBookCost(), books) << level;
        // From level 100 on each level tested costs books, so this is true there although no
        // breakthrough level remains.
        EXPECT_EQ(skills->NextLevelNeedsBreakthrough(), books > 0) << level;
        EXPECT_EQ(skills->CurrentTier(), tier) << level;
        // Past level 100 the bonus grows by 0.00245 a level from 0.5: level 150 gives 0.5 + 50 ×
        // 0.00245 = 0.6225. The sums are floats, hence the tolerance.
        EXPECT_NEAR(skills->TierBonusPercent(), bonus, 1e-5f) << level;
        EXPECT_EQ(skills->NextBreakthroughLevel(), next) << level;
    }

    skills->SetSystemLevel(1);
    EXPECT_EQ(skills->TierBonusDisplay(), "No bonus");
    skills->SetSystemLevel(10);
    EXPECT_EQ(skills->TierName(), "D");
    EXPECT_EQ(skills->TierBonusDisplay(), "HP: +3%\nAttack: +3%\nDefense: +3%\nMagic Resist: +3%");
    // The top level gives 0.5 + 200 × 0.00245 = 0.99, shown as +99%.
    skills->SetSystemLevel(300);
    EXPECT_EQ(skills->TierName(), "SSS");
    EXPECT_EQ(skills->TierBonusDisplay(), "HP: +99%\nAttack: +99%\nDefense: +99%\nMagic Resist: +99%\n(SSS +400%)");
    EXPECT_EQ(skills->LateBandFor(101), 0);
    EXPECT_EQ(skills->LateBandFor(201), 2);
    // A level far beyond the top still falls in the last band and does not run past it.
    EXPECT_EQ(skills->LateBandFor(999), 3);
}

TEST_F(SkillSystemTest, TwoHundredFragmentsAndFiveBooksFromTheStockRaiseTheSystemToTen) {
    auto& items = Object::Create("Items").Add<ItemManager>();
    // Gives the new stock a frame before anything is put in it.
    Engine::Step(1.0 / 60);
    items.AddItem("skill_fragment", 200);
    items.AddItem("skill_book", 5);
    EXPECT_EQ(skills->SkillFragments(), 200);
    EXPECT_EQ(skills->BreakthroughBooks(), 5);

    std::vector<std::string> heard;
    Record(heard);
    int raised = 0;
    while (skills->UpgradeSystem()) ++raised;
    // Levels 1 to 9 cost 20 fragments each, 180 in all, and the ninth raise takes the 5 books. The
    // 20 left do not cover the 60 that level 10 asks, which ends the loop.
    EXPECT_EQ(raised, 9);
    EXPECT_EQ(skills->SystemLevel(), 10);
    EXPECT_EQ(skills->CurrentTier(), SkillTier::D);
    EXPECT_EQ(items.GetQuantity("skill_fragment"), 20);
    EXPECT_EQ(items.GetQuantity("skill_book"), 0);
    EXPECT_EQ(skills->SkillFragments(), 20);
    for (int weapon = 0; weapon < 3; ++weapon) EXPECT_EQ(skills->GetSkillPoints(weapon), 9);
    // The total is the sum of the three pools, 3 × 9.
    EXPECT_EQ(skills->SkillPoints(), 27);
    // Guards the index below, which would wrap around on a shorter list.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[heard.size() - 2], "system");
    EXPECT_EQ(heard.back(), "resource");
    EXPECT_FALSE(skills->CanUpgradeSystem()) << "level 11 costs 60 fragments";

    // The stock's changes reach the system's own count too, so that it still knows them without a stock.
    items.AddItem("skill_fragment", 40);
    // With the stock gone after the step, the system falls back on its own count: 20 left over and
    // 40 added make 60, just the price of the next level.
    Destroy(items.Owner(), 0);
    Engine::Step(1.0 / 60);
    EXPECT_EQ(skills->SkillFragments(), 60);
    EXPECT_TRUE(skills->UpgradeSystem());
    EXPECT_EQ(skills->SkillFragments(), 0);
}

TEST_F(SkillSystemTest, ALevelUpGivesEveryPoolBelowAHundredAPointAndNothingPastTheTop) {
    skills->SetSkillFragments(1'000'000);
    skills->SetBreakthroughBooks(1'000'000);
    // One pool is at the cap, one is a point short of it and the scythe's is empty. The level-up
    // succeeds all the same, and the full pool simply gains nothing.
    skills->SetSwordSkillPoints(100);
    skills->SetStaffSkillPoints(99);
    ASSERT_TRUE(skills->UpgradeSystem());
    EXPECT_EQ(skills->SwordSkillPoints(), 100);
    EXPECT_EQ(skills->StaffSkillPoints(), 100);
    EXPECT_EQ(skills->ScytheSkillPoints(), 1);
    EXPECT_EQ(skills->SkillFragments(), 1'000'000 - 20);

    // Nearly a million fragments and books remain, so it is the level alone that refuses the
    // upgrade.
    skills->SetSystemLevel(300);
    EXPECT_FALSE(skills->CanUpgradeSystem());
    EXPECT_FALSE(skills->UpgradeSystem());
    EXPECT_EQ(skills->SystemLevel(), 300);
}

TEST_F(SkillSystemTest, ASkillLevelCostsOnePointOfItsOwnWeapon) {
    // A reference into the live set, so the upgrades below show through it. It would dangle if the
    // weapon's skill list were resized.
    const SkillSlotData& slash = *skills->GetSkill(0, 1);
    EXPECT_EQ(slash.skillName, "Phantom Slash");
    EXPECT_FLOAT_EQ(slash.GetDamagePercent(), 150.0f);
    EXPECT_FLOAT_EQ(slash.GetCooldown(), 6.0f);
    EXPECT_FALSE(skills->UpgradeSkill(0, 1)) << "no sword points";

    // Only the staff's pool is filled at first, to show that the pools are not shared.
    skills->SetStaffSkillPoints(5);
    EXPECT_FALSE(skills->CanUpgradeSkill(0, 1)) << "the staff's points buy nothing for the sword";
    skills->SetSwordSkillPoints(20);
    std::vector<std::string> heard;
    Record(heard);
    ASSERT_TRUE(skills->UpgradeSkill(0, 1));
    // Listeners hear a resource change on both sides of the skill event, so a handler must cope
    // with being called twice for one upgrade.
    EXPECT_EQ(heard, (std::vector<std::string>{"resource", "0:Phantom Slash", "resource"}));
    // Fourteen more levels after the first make 15, the top. They take 15 of the 20 points, raise
    // the damage by 120 and shorten the cooldown by 1.5 seconds.
    for (int level = 1; level < 15; ++level) ASSERT_TRUE(skills->UpgradeSkill(0, 1));
    EXPECT_FLOAT_EQ(slash.GetDamagePercent(), 270.0f);
    EXPECT_FLOAT_EQ(slash.GetCooldown(), 4.5f);
    EXPECT_TRUE(slash.IsMaxLevel());
    // With no next level to show, the preview repeats the current value.
    EXPECT_FLOAT_EQ(slash.GetDamagePercentNextLevel(), 270.0f);
    EXPECT_FALSE(skills->UpgradeSkill(0, 1)) << "at its top level";
    EXPECT_EQ(skills->SwordSkillPoints(), 5);
    EXPECT_TRUE(skills->UpgradeSkill(0, 0)) << "the basic attack levels the same way";
    // Rows run from 0 to 6 and weapons from 0 to 2. A row or weapon just past the end is refused,
    // and no staff point is lost by it.
    EXPECT_FALSE(skills->UpgradeSkill(0, 7));
    EXPECT_FALSE(skills->UpgradeSkill(3, 1));
    EXPECT_EQ(skills->StaffSkillPoints(), 5);

    // Sets the level on the row itself, which costs no points and raises no event.
    SkillSlotData* harvest = skills->GetSkill(2, 4);
    harvest->currentLevel = 10;
    EXPECT_FLOAT_EQ(harvest->GetDamagePercent(), 1600.0f);
    EXPECT_FLOAT_EQ(harvest->GetCooldown(), 20.0f);
    // A cooldown never falls below a second.
    SkillSlotData quick{.baseCooldown = 6.0f, .cooldownReductionPerLevel = 0.5f};
    // At level 10 the sum is 6 - 10 × 0.5 = 1, exactly the floor. Level 11 would give 0.5 and
    // level 30 would give -9, and both are raised to 1.
    for (int level : {10, 11, 30}) {
        quick.currentLevel = level;
        EXPECT_FLOAT_EQ(quick.GetCooldown(), 1.0f) << level;
    }
}

TEST_F(SkillSystemTest, TheCatalogueHoldsABasicAttackAndSixSkillsAWeapon) {
    const char* names[3][7] = {{"Sword Master", "Phantom Slash", "Flash Strike", "Whirlwind Slash", "Myriad Blades",
                                "Blade Fervor", "Blade Tempest"},
                               {"Arcane Bolts", "Mana Lance", "Arcane Detonation", "Arcane Nova", "Astral Barrage",
                                "Astral Well", "Mana Bulwark"},
                               {"Reaper's Discipline", "Reaping Charge", "Crescent Rend", "Grave Sweep", "Soul Harvest",
                                "Death's Grasp", "Blood Reckoning"}};
    // The sizes are asserted, not just expected, because the loops index by them.
    ASSERT_EQ(skills->weaponSets.size(), 3u);
    for (int weapon = 0; weapon < 3; ++weapon) {
        ASSERT_EQ(skills->weaponSets[weapon].skills.size(), 7u) << weapon;
        for (int row = 0; row < 7; ++row) {
            const SkillSlotData& slot = *skills->GetSkill(weapon, row);
            EXPECT_EQ(slot.skillName, names[weapon][row]);
            EXPECT_EQ(slot.isBasicAttack, row == 0) << slot.skillName;
            EXPECT_FALSE(slot.description.empty()) << slot.skillName;
            EXPECT_FALSE(slot.icon.empty()) << slot.skillName;
        }
    }
    const SkillSlotData& fervor = *skills->GetSkill(0, 5);
    EXPECT_EQ(fervor.StatLabel(), "Crit Chance");
    // The top level belongs to the skill: this one stops at 6, where Phantom Slash goes to 15.
    EXPECT_EQ(fervor.maxLevel, 6);
    EXPECT_EQ(skills->GetSkill(1, 2)->StatLabel(), "Damage");
    // Row 0 is the basic attack and has no skill id, hence -1. The other rows are one ahead of
    // their ids, so row 3 is id 2 and id 5 is row 6. Equip slots hold ids, while levels are kept
    // by row.
    EXPECT_EQ(SkillSystem::PanelRowToSkillId(0), -1);
    EXPECT_EQ(SkillSystem::PanelRowToSkillId(3), 2);
    EXPECT_EQ(SkillSystem::SkillIdToPanelRow(5), 6);

    struct Case {
        int weapon, row;
        std::optional<DamageTag> tag;
        const char* line;
    };
    SkillSlotData passive{.isPassive = true};
    SkillSlotData ranged{.damageRange = 2};
    // With no tag given, range and kind follow from the weapon and the row. A tag overrides them,
    // as when the scythe's row 3 is read as magic.
    for (auto [weapon, row, tag, line] : {
             Case{0, 1, std::nullopt, "Active, Melee, Physic"},
             {1, 1, std::nullopt, "Active, Ranged, Magic"},
             {2, 3, DamageTag::MeleeMagic, "Active, Melee, Magic"},
             {0, 5, std::nullopt, "Active"},
         })
        EXPECT_EQ(skills->GetSkill(weapon, row)->GetTagLine(weapon, tag), line) << weapon << "/" << row;
    EXPECT_EQ(passive.GetTagLine(0), "Passive");
    // A damage range of 2 makes the row ranged even on the scythe, whose kind stays physical.
    EXPECT_EQ(ranged.GetTagLine(2), "Active, Ranged, Physic");
}

TEST_F(SkillSystemTest, AnOlderAuthoredSetGainsTheSwordsAndStaffsLastTwoSkills) {
    Object& older = Object::Create("Older");
    // The object is inactive while the component is added, so the short sets can be put in before
    // activation completes them. No step follows the activation, so the rows must be there as soon
    // as it returns.
    older.SetActive(false);
    auto& system = older.Add<SkillSystem>();
    system.weaponSets = SkillSystem::BuiltInWeaponSets();
    for (auto& set : system.weaponSets) set.skills.resize(5);
    // Growing from five rows to six appends a blank one. The staff then lacks a single row and the
    // sword two, so the system must add just as many as are missing.
    system.weaponSets[1].skills.resize(6);
    older.SetActive(true);
    EXPECT_EQ(system.weaponSets[0].skills.size(), 7u);
    EXPECT_EQ(system.weaponSets[0].skills[6].skillName, "Blade Tempest");
    EXPECT_EQ(system.weaponSets[1].skills.size(), 7u);
    EXPECT_EQ(system.weaponSets[1].skills[6].skillName, "Mana Bulwark");
    EXPECT_EQ(system.weaponSets[2].skills.size(), 5u) << "the scythe's set stays as authored";
}

TEST_F(SkillSystemTest, ASkillIsEquippedOnceAndTakesTheSlotItIsPutIn) {
    EXPECT_EQ(skills->GetEquippedSkills(1), (std::array<int, 4>{0, 1, 2, 3}));
    std::vector<std::string> heard;
    Record(heard);
    // The arguments are weapon, slot and skill id. Skill 0 sits in slot 0, and asking for it in
    // slot 2 is refused; it is neither moved nor swapped.
    EXPECT_FALSE(skills->EquipSkill(0, 2, 0)) << "already in slot 0";
    EXPECT_FALSE(skills->EquipSkill(0, 0, 0)) << "already in that very slot";
    EXPECT_TRUE(heard.empty());
    // Skill 5 was in no slot, so it takes slot 1 and pushes out skill 1, which is then not
    // equipped anywhere.
    EXPECT_TRUE(skills->EquipSkill(0, 1, 5));
    EXPECT_EQ(heard, std::vector<std::string>{"equip"});
    EXPECT_EQ(skills->GetEquippedSkills(0), (std::array<int, 4>{0, 5, 2, 3}));
    EXPECT_FALSE(skills->IsSkillEquipped(0, 1));
    EXPECT_EQ(skills->GetSlotOfSkill(0, 5), 1);
    EXPECT_EQ(skills->GetEquippedSkills(1), (std::array<int, 4>{0, 1, 2, 3})) << "each weapon has its own slots";
    // Each case breaks one bound: a slot past 3, a negative slot, an id past 5, a negative id and
    // a weapon past 2.
    for (auto [weapon, slot, id] : {std::tuple{0, 4, 4}, {0, -1, 4}, {0, 0, 6}, {0, 0, -1}, {3, 0, 4}})
        EXPECT_FALSE(skills->EquipSkill(weapon, slot, id)) << weapon << "/" << slot << "/" << id;
    // Lookups out of range answer with NO_SKILL, but asking for the slots of an unknown weapon
    // gives the default four, so a caller cannot tell a bad weapon from that list alone.
    EXPECT_EQ(skills->GetEquippedSkillId(0, 4), SkillSystem::NO_SKILL);
    EXPECT_EQ(skills->GetEquippedSkillId(-1, 0), SkillSystem::NO_SKILL);
    EXPECT_EQ(skills->GetSlotOfSkill(5, 0), SkillSystem::NO_SKILL);
    EXPECT_EQ(skills->GetEquippedSkills(7), SkillSystem::DefaultEquip());
}

TEST_F(SkillSystemTest, TheBackfillPaysWhatIsOwedAndAResetRefundsEveryPointToItsWeapon) {
    // Level 11 owes each weapon 10 points: the sword spent 6 on levels and 4 on ranks, the staff nothing.
    skills->SetSystemLevel(11);
    // A list shorter than the seven rows is accepted. The levels add up to 0 + 3 + 2 + 1 = 6
    // points spent.
    skills->SetSkillLevels(0, {0, 3, 2, 1});
    tree->SetAllRanks({4});
    // The backfill pays what is owed less what was spent and what is held. For the sword that is
    // 10 - 6 - 4 - 0, so nothing.
    EXPECT_EQ(skills->BackfillSkillPoints(0), 0);
    EXPECT_EQ(skills->BackfillSkillPoints(1), 10);
    EXPECT_EQ(skills->BackfillSkillPoints(1), 0) << "once paid, nothing is owed";
    // The scythe is owed 10 and holds 25. The negative difference must count as nothing and take
    // no points away.
    skills->SetScytheSkillPoints(25);
    EXPECT_EQ(skills->BackfillAllWeapons(), 0) << "a pool holding more keeps it";
    EXPECT_EQ(skills->ScytheSkillPoints(), 25);
    EXPECT_EQ(skills->BackfillSkillPoints(3), 0);

    // The debt is capped at a hundred, and so is the pool it fills.
    skills->SetSystemLevel(300);
    skills->SetStaffSkillPoints(0);
    // Level 300 would owe 299 points, but the cap leaves 100, and the empty staff pool takes them
    // all.
    EXPECT_EQ(skills->BackfillSkillPoints(1), 100);
    skills->SetScytheSkillPoints(95);
    // 95 held against a debt of 100 leaves 5 to pay.
    EXPECT_EQ(skills->BackfillSkillPoints(2), 5);

    // The pool is emptied first so that the 10 points checked after the resets, 6 from levels and
    // 4 from ranks, are refunds and nothing else.
    skills->SetSwordSkillPoints(0);
    std::vector<std::string> heard;
    Record(heard);
    skills->EquipSkill(0, 3, 4);
    const auto slots = skills->GetEquippedSkills(0);
    skills->ResetSkills(0);
    EXPECT_EQ(skills->ResetPassives(0), 4);
    EXPECT_EQ(skills->SwordSkillPoints(), 10);
    EXPECT_EQ(skills->StaffSkillPoints(), 100);
    EXPECT_EQ(skills->GetSkillLevels(0), (std::vector<int32_t>(7, 0)));
    EXPECT_EQ(tree->GetRank(0, 0), 0);
    EXPECT_EQ(skills->GetEquippedSkills(0), slots);
    // The equip entry comes from EquipSkill. Each reset raises one resource event and leaves the
    // slots alone.
    EXPECT_EQ(heard, (std::vector<std::string>{"equip", "resource", "resource"}));
}

TEST_F(SkillSystemTest, TheSaveFormKeepsEverythingAndAnOlderSinglePoolGoesToTheSwordAndStaff) {
    skills->SetSystemLevel(42);
    skills->SetSwordSkillPoints(3);
    skills->SetStaffSkillPoints(4);
    skills->SetScytheSkillPoints(5);
    skills->SetSkillFragments(70);
    skills->SetBreakthroughBooks(8);
    skills->SetSkillLevels(2, {1, 2, 3, 4, 5, 6, 7});
    skills->EquipSkill(1, 0, 5);
    const SkillSystemSaveData saved = skills->ToSaveData();
    // Saving fills the three separate pools and leaves the older single one at 0.
    EXPECT_EQ(saved.skillPoints, 0);
    // Weapon index 2 is saved under the name weapon3SkillLevels.
    ASSERT_TRUE(saved.weapon3SkillLevels);
    EXPECT_EQ(*saved.weapon3SkillLevels, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(*saved.staffEquippedSkills, (std::vector<int32_t>{5, 1, 2, 3}));

    Object& other = Object::Create("Other");
    auto& loaded = other.Add<SkillSystem>();
    // The second system gets its frame before data is loaded into it, as the first one did in the
    // fixture.
    Engine::Step(1.0 / 60);
    int equipChanges = 0;
    loaded.OnEquipChanged.SubscribeForever([&equipChanges] { ++equipChanges; });
    loaded.FromSaveData(saved);
    // Loading raises one equip event for the whole record, not one for each weapon.
    EXPECT_EQ(equipChanges, 1);
    EXPECT_EQ(loaded.SystemLevel(), 42);
    EXPECT_EQ(loaded.ScytheSkillPoints(), 5);
    EXPECT_EQ(loaded.SkillFragments(), 70);
    EXPECT_EQ(loaded.BreakthroughBooks(), 8);
    EXPECT_EQ(loaded.GetSkillLevels(2), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(loaded.GetEquippedSkills(1), (std::array<int, 4>{5, 1, 2, 3}));

    // Neither sword nor staff has a pool of its own in this record, so each receives the full 7
    // rather than a share. The scythe keeps to its own field.
    loaded.FromSaveData(SkillSystemSaveData{.skillPoints = 7, .scytheSkillPoints = 2});
    EXPECT_EQ(loaded.SwordSkillPoints(), 7);
    EXPECT_EQ(loaded.StaffSkillPoints(), 7);
    EXPECT_EQ(loaded.ScytheSkillPoints(), 2);
    EXPECT_EQ(loaded.GetSkillLevels(2), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7})) << "absent levels stay";
    // No data at all changes nothing: the 7 from the load before is still there.
    loaded.FromSaveData(std::nullopt);
    EXPECT_EQ(loaded.SwordSkillPoints(), 7);
}

TEST_F(SkillSystemTest, ASavedSlotListThatNamesNoFourSkillsLoadsAsTheFirstFour) {
    struct Case {
        std::optional<std::vector<int32_t>> slots;
        std::array<int, 4> loaded;
        bool warned;
    };
    // A list is kept when it names four different skills from 0 to 5. A repeated or out-of-range
    // id resets it with a warning, whereas a list of the wrong length or none at all gives the
    // default without one.
    for (const auto& [slots, loaded, warned] : {
             Case{std::vector<int32_t>{5, 4, 3, 2}, {5, 4, 3, 2}, false},
             {std::vector<int32_t>{0, 0, 1, 2}, {0, 1, 2, 3}, true},
             {std::vector<int32_t>{0, 1, 2, 9}, {0, 1, 2, 3}, true},
             {std::vector<int32_t>{-1, 1, 2, 3}, {0, 1, 2, 3}, true},
             {std::vector<int32_t>{0, 1, 2}, {0, 1, 2, 3}, false},
             {std::nullopt, {0, 1, 2, 3}, false},
         }) {
        // Makes sure slot 0 holds skill 5 before each case, so that the default four can only come
        // from the call under test.
        skills->EquipSkill(2, 0, 5);
        // The recording runs through the whole test, so the warnings of one case are counted as a
        // difference.
        const int before = logged.Count(log::Level::Warning);
        skills->SetEquippedSkills(2, slots);
        EXPECT_EQ(skills->GetEquippedSkills(2), loaded);
        EXPECT_EQ(logged.Count(log::Level::Warning) - before, warned ? 1 : 0);
    }
    EXPECT_TRUE(
        logged.Contains("[Skill] Equipped slots for weapon 2 were invalid (0,1,2,9) — reset to the first four."));
}

} // namespace
} // namespace ostras
