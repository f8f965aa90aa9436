/*
 * Compares the two ways to restore a hero, four slices with frames between them and one single
 * call, and requires the same stats and the same written record from both. EverySource fills a
 * record with each kind of bonus, and Build makes a world with the systems that read it. A test
 * restores by one path, keeps the results, shuts the engine down, builds again and restores by the
 * other. Some progress lives in process-wide tables and not on the hero, so tests also put stale
 * values there and expect the record to replace them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/physics/CharacterMover.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/hero/PlayerController.h"
#include "game/items/EquipOptionSystem.h"
#include "game/items/EquipmentCollectionSystem.h"
#include "game/items/EquipmentManager.h"
#include "game/items/InventoryManager.h"
#include "game/items/ItemManager.h"
#include "game/items/RuneSystem.h"
#include "game/modes/dungeon/DungeonProgress.h"
#include "game/modes/pantheon/PantheonProgress.h"
#include "game/progression/AttributeSystem.h"
#include "game/progression/AwakeningSystem.h"
#include "game/progression/CharacterUpgradeManager.h"
#include "game/progression/DivineSoulStone.h"
#include "game/progression/ShrineSystem.h"
#include "game/progression/TitleSystem.h"
#include "rules/frame/PlayerSaveData.h"

namespace ostras {
namespace {

constexpr double RESTORE_FRAME = 1.0 / 60.0;

/// Every stat of the record, named, to compare two heroes by.
struct NamedStat {
    const char* name;
    // A pointer to member, so one list serves for any two PlayerStats: stats.*field reads the same
    // stat from each.
    float PlayerStats::* field;
};

// The list is written by hand, so a stat added to PlayerStats is compared only after it has been
// entered here. It is built on the first call and kept, and the reference stays valid. The names
// serve as failure messages, which would otherwise show two bare floats.
const std::vector<NamedStat>& EveryStat() {
    static const std::vector<NamedStat> stats{
        {"attack", &PlayerStats::attack},
        {"attackSpeed", &PlayerStats::attackSpeed},
        {"armorPenetration", &PlayerStats::armorPenetration},
        {"magicPenetration", &PlayerStats::magicPenetration},
        {"critChance", &PlayerStats::critChance},
        {"critDamage", &PlayerStats::critDamage},
        {"accuracy", &PlayerStats::accuracy},
        {"damageToMonsterPercent", &PlayerStats::damageToMonsterPercent},
        {"meleeDmgIncrease", &PlayerStats::meleeDmgIncrease},
        {"rangedDmgIncrease", &PlayerStats::rangedDmgIncrease},
        {"physicDmgIncrease", &PlayerStats::physicDmgIncrease},
        {"magicDmgIncrease", &PlayerStats::magicDmgIncrease},
        {"divineDmgIncrease", &PlayerStats::divineDmgIncrease},
        {"godslayerDmgIncrease", &PlayerStats::godslayerDmgIncrease},
        {"ascensionPerStack", &PlayerStats::ascensionPerStack},
        {"executionerHighHPBonus", &PlayerStats::executionerHighHPBonus},
        {"executionerLowHPBonus", &PlayerStats::executionerLowHPBonus},
        {"divineSwordDmgIncrease", &PlayerStats::divineSwordDmgIncrease},
        {"godslayerSwordDmgIncrease", &PlayerStats::godslayerSwordDmgIncrease},
        {"divineStaffDmgIncrease", &PlayerStats::divineStaffDmgIncrease},
        {"godslayerStaffDmgIncrease", &PlayerStats::godslayerStaffDmgIncrease},
        {"godslayerScytheDmgIncrease", &PlayerStats::godslayerScytheDmgIncrease},
        {"dmgToBleedingEnemy", &PlayerStats::dmgToBleedingEnemy},
        {"dmgToCursedEnemy", &PlayerStats::dmgToCursedEnemy},
        {"maxHP", &PlayerStats::maxHP},
        {"currentHP", &PlayerStats::currentHP},
        {"defense", &PlayerStats::defense},
        {"magicResist", &PlayerStats::magicResist},
        {"critResist", &PlayerStats::critResist},
        {"critDamageReduction", &PlayerStats::critDamageReduction},
        {"lifeSteal", &PlayerStats::lifeSteal},
        {"evasionChance", &PlayerStats::evasionChance},
        {"damageTakenReduction", &PlayerStats::damageTakenReduction},
        {"reduceDmgFromMonsterPercent", &PlayerStats::reduceDmgFromMonsterPercent},
        {"meleeDmgTakenReduction", &PlayerStats::meleeDmgTakenReduction},
        {"rangedDmgTakenReduction", &PlayerStats::rangedDmgTakenReduction},
        {"physicDmgTakenReduction", &PlayerStats::physicDmgTakenReduction},
        {"magicDmgTakenReduction", &PlayerStats::magicDmgTakenReduction},
        {"divineDmgResistance", &PlayerStats::divineDmgResistance},
        {"godslayerDmgResistance", &PlayerStats::godslayerDmgResistance},
        {"blockChance", &PlayerStats::blockChance},
        {"hpRegenPercent", &PlayerStats::hpRegenPercent},
        {"moveSpeed", &PlayerStats::moveSpeed},
        {"skillCooldownReduction", &PlayerStats::skillCooldownReduction},
    };
    return stats;
}

// Makes an option line that counts as rolled. Lines that EverySource does not set this way keep
// the entry's defaults.
OptionSaveEntry Rolled(OptionAttribute attribute, OptionTier tier) {
    return {.rolled = true, .attribute = attribute, .tier = tier};
}

/// A hero that every bonus source of its gear and growth lifts: gold upgrades, attributes, awakening, the soul
/// stone, an active shrine, six divine pieces worn (a set bonus), rolled option lines, equipped runes, and an
/// inventory that completes the SS1 helmet collection set; and the dungeons it has cleared.
PlayerSaveData EverySource() {
    PlayerSaveData record;
    record.playerId = "5b0c2f4e-1d3a-4e8b-9c6d-7a1f2e3d4c5b";
    record.heroName = "Mira";
    record.level = 40;
    // The first entry, 30 levels, takes the attack base from 120 to 135. The stats test uses that
    // number to tell the other sources' share from the gold upgrades'.
    record.characterUpgradeLevels = std::vector<int32_t>{30, 40, 10, 12, 8, 6};
    record.attributePoints = 3;
    record.attributeLevels = std::vector<int32_t>{4, 4, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1};
    record.awakeningData = AwakeningSaveData{.statLevels = {20, 20, 20, 20, 20, 20}, .rankIndex = 1};
    record.soulStoneData = SoulStoneSaveData{.level = 25};
    // Read from the shrine's own clock, because the activation below is judged by the time that
    // has passed on it.
    const int64_t now = ShrineSystem::ServerTime().Ticks();
    // Activated an hour ago, 3600 seconds turned into ticks, so the shrine is restored in the
    // middle of its running time. The test asserts that it is still active.
    record.shrineData = ShrineSaveData{
        .level = 300, .lastActivatedTicks = now - 3600 * DateTime::TICKS_PER_SECOND, .lastExpClaimTicks = now};

    EquipmentSaveData worn;
    // The six slots share one affinity, which is what makes the set bonus count, and the same
    // grade and enhancement.
    for (size_t slot = 0; slot < EquipmentSaveData::SLOT_COUNT; ++slot) {
        worn.hasItem[slot] = true;
        worn.gradeIndex[slot] = 20;
        worn.enhanceLevel[slot] = 10;
        worn.affinity[slot] = WeaponAffinity::Divine;
    }
    record.equippedData = worn;
    // Parallel lists again, two helmets at two indexes that differ in affinity alone. These pieces
    // lie in the inventory and are not worn, so they bring their bonus through the collection.
    record.inventoryData = InventorySaveData{
        .slots = {EquipSlot::Helmet, EquipSlot::Helmet},
        .grades = {20, 20},
        .quantities = {1, 1},
        .enhanceLevels = {40, 40},
        .affinities = {WeaponAffinity::Divine, WeaponAffinity::Godslayer},
        .weaponTypes = {WeaponType::Sword, WeaponType::Sword},
    };

    EquipOptionSaveData options;
    // Three of the slots get lines, with a mix of attributes and tiers, so the options reach both
    // the offensive and the defensive stats.
    options.preset0.slot0 = {.opt0 = Rolled(OptionAttribute::AttackPower, OptionTier::S),
                             .opt1 = Rolled(OptionAttribute::CritChance, OptionTier::A),
                             .opt2 = Rolled(OptionAttribute::AttackSpeed, OptionTier::B)};
    options.preset0.slot1 = {.opt0 = Rolled(OptionAttribute::MaxHP, OptionTier::SS),
                             .opt1 = Rolled(OptionAttribute::LifeSteal, OptionTier::C)};
    options.preset0.slot2 = {.opt0 = Rolled(OptionAttribute::Defense, OptionTier::A),
                             .opt1 = Rolled(OptionAttribute::DmgReduction, OptionTier::B)};
    record.equipOptions = options;

    RuneSaveData runes;
    runes.runes = {{.type = RuneType::AttackPower, .rarity = RuneRarity::Epic, .level = 10},
                   {.type = RuneType::CritDamage, .rarity = RuneRarity::Legend, .level = 5},
                   {.type = RuneType::Vital, .rarity = RuneRarity::Rare, .level = 20}};
    runes.slot0 = "5_2";
    runes.slot1 = "1_3";
    runes.slot2 = "24_1";
    record.runeData = runes;
    // A cleared floor of 0 is listed on purpose: the entry must come back from the live table too,
    // not be dropped as empty.
    record.dungeonProgress =
        DungeonProgressSaveData{.dungeonIds = {"gold_vault", "crucible", "abyssal_forge"}, .highestFloors = {42, 0, 7}};
    // Nine billion is more than 32 bits can hold, so a narrower type anywhere between restoring
    // and writing back would change it.
    record.crucibleBestDamage = 9'000'000'000;
    return record;
}

/// A hero with every gear and growth system beside it, as the play scene and the battle scenes hold them.
class RestorePaths : public testing::Test {
protected:
    void SetUp() override { Build(); }
    void TearDown() override { Engine::Shutdown(); }

    // Separate from SetUp because tests call it again after shutting the engine down. It also
    // points hero at the new object, as the old one has gone with the old world. There is no save
    // system here: the tests pass their own records to the restore and to WriteToSave.
    void Build() {
        Services::Install({});
        Object& gear = Object::Create("Items");
        gear.Add<ItemManager>();
        gear.Add<EquipmentManager>();
        gear.Add<InventoryManager>();
        gear.Add<EquipmentCollectionSystem>();
        gear.Add<EquipOptionSystem>();
        gear.Add<RuneSystem>();
        Object& growth = Object::Create("Growth");
        growth.Add<CharacterUpgradeManager>();
        growth.Add<AttributeSystem>();
        growth.Add<AwakeningSystem>();
        growth.Add<DivineSoulStone>();
        growth.Add<ShrineSystem>();
        growth.Add<TitleSystem>();
        Object& root = Object::Create("Hero");
        root.tag = "Player";
        root.Add<CharacterMover>();
        root.Add<Animator>();
        hero = &root.Add<PlayerController>();
        Engine::Step(RESTORE_FRAME);
    }

    /// The play scene's restore: four slices a frame apart, then the redraw.
    void RestoreInSlices(PlayerSaveData& record) {
        PlayerInitHelper::InitFromSave_Phase1(&record);
        Engine::Step(RESTORE_FRAME);
        PlayerInitHelper::InitFromSave_Phase2(&record);
        Engine::Step(RESTORE_FRAME);
        PlayerInitHelper::InitFromSave_Phase3(&record);
        Engine::Step(RESTORE_FRAME);
        PlayerInitHelper::InitFromSave_Phase4(&record);
        Settle();
    }

    /// A battle scene's restore: everything at once, then the redraw.
    void RestoreAtOnce(PlayerSaveData& record) {
        PlayerInitHelper::InitFromSave(&record);
        Settle();
    }

    // Both paths end here, with the same refresh and the same four frames, so a difference in the
    // results comes from the restore itself.
    void Settle() {
        Engine::Step(RESTORE_FRAME);
        PlayerInitHelper::PostLoadRefresh();
        for (int frame = 0; frame < 3; ++frame) Engine::Step(RESTORE_FRAME);
    }

    PlayerController* hero = nullptr;
};

TEST_F(RestorePaths, AHeroWithEveryBonusSourceHasTheSameStatsAfterEitherRestore) {
    PlayerSaveData sliced = EverySource();
    RestoreInSlices(sliced);
    // Copied by value, since the hero is destroyed by the shutdown before the comparison.
    const PlayerStats afterSlices = hero->stats;
    // Every source is in: the collection counts the restored inventory without waiting for a change of it.
    ASSERT_NE(EquipmentCollectionSystem::Instance, nullptr);
    // The checks up to the attack guard the comparison below. A source that gave nothing on either
    // path would make the two heroes agree without testing it.
    EXPECT_GT(EquipmentCollectionSystem::Instance->HPBonus(), 0.0f);
    EXPECT_TRUE(ShrineSystem::Instance->IsActive());
    EXPECT_GT(EquipOptionSystem::Find()->OptionATKPercent(), 0.0f);
    EXPECT_GT(RuneSystem::Instance->GetEquippedStatBonus(RuneType::AttackPower), 0.0f);
    EXPECT_GT(afterSlices.critDamage, 1.5f) << "the attributes' and the runes' critical damage";
    EXPECT_GT(afterSlices.divineDmgIncrease, 0.0f) << "the divine set";
    EXPECT_GT(afterSlices.attack, 135.0f) << "more than the gold upgrades alone";
    // Starts as a copy of the restored record, as the other path's does, so fields that
    // WriteToSave leaves alone are equal on both sides.
    PlayerSaveData writtenAfterSlices = sliced;
    PlayerInitHelper::WriteToSave(&writtenAfterSlices);

    // A new world for the second path. Without it, bonuses and progress left by the first could
    // hide something the single call fails to restore.
    Engine::Shutdown();
    Build();
    // A floor the table held before is no part of the record restored.
    DungeonProgress::SetProgress("ostra_sanctum", 3);
    PlayerSaveData atOnce = EverySource();
    RestoreAtOnce(atOnce);
    for (const auto& [name, field] : EveryStat()) EXPECT_FLOAT_EQ(hero->stats.*field, afterSlices.*field) << name;
    // Checked apart from the list, because combat power is worked out from the stats and not one
    // of its fields.
    EXPECT_EQ(hero->stats.CombatPower(), afterSlices.CombatPower());

    // And each path writes back the same record, with the floors it was restored from.
    PlayerSaveData writtenAtOnce = atOnce;
    // Emptied so that the floors compared below must come from the live table. Left in, they would
    // match even if the write skipped them.
    writtenAtOnce.dungeonProgress.reset();
    PlayerInitHelper::WriteToSave(&writtenAtOnce);
    EXPECT_TRUE(writtenAtOnce == writtenAfterSlices);
    EXPECT_EQ(writtenAtOnce.dungeonProgress, EverySource().dungeonProgress);
    EXPECT_EQ(writtenAtOnce.crucibleBestDamage, 9'000'000'000);
}

// The second restore runs on the same hero in the same world. A slice that added its bonus to the
// present stats, and did not compose them anew from the bases, would count it twice here.
TEST_F(RestorePaths, RestoringTwiceComposesTheSameStatsAsOnce) {
    PlayerSaveData record = EverySource();
    RestoreInSlices(record);
    const PlayerStats once = hero->stats;
    // A record made afresh, so nothing the first restore may have changed in its own is carried
    // into the second.
    PlayerSaveData again = EverySource();
    RestoreInSlices(again);
    for (const auto& [name, field] : EveryStat()) EXPECT_FLOAT_EQ(hero->stats.*field, once.*field) << name;
}

TEST_F(RestorePaths, ThePantheonClimbComesBackFromEitherRestoreAndIsWrittenBack) {
    PlayerSaveData sliced = EverySource();
    sliced.pantheonHighestCleared = 12;
    RestoreInSlices(sliced);
    EXPECT_EQ(PantheonProgress::HighestCleared(), 12);
    // An empty record, so the 12 it holds afterwards must have come from the live progress.
    PlayerSaveData written;
    PlayerInitHelper::WriteToSave(&written);
    EXPECT_EQ(written.pantheonHighestCleared, 12);

    Engine::Shutdown();
    EXPECT_EQ(PantheonProgress::HighestCleared(), 0) << "the climb is the process's, and goes with the engine";
    Build();
    // A battle scene's restore replaces the climb of whatever record came before, lower as it may be.
    PantheonProgress::FromSaveData(9);
    PlayerSaveData atOnce = EverySource();
    atOnce.pantheonHighestCleared = 5;
    RestoreAtOnce(atOnce);
    EXPECT_EQ(PantheonProgress::HighestCleared(), 5);
    // The same record still holds 12 from the first write, so the 5 also shows that a lower climb
    // overwrites a higher one.
    PlayerInitHelper::WriteToSave(&written);
    EXPECT_EQ(written.pantheonHighestCleared, 5);
}

} // namespace
} // namespace ostras
