/*
 * Moves the player's state between the save record and the live hero and systems, in both
 * directions. WriteToSave gathers the systems it finds into the record; InitFromSave puts the
 * record back in one call, and the four phase methods do the restore in steps that must run in
 * order. Bases, skills, items and growth systems go back first, and the recalculation that
 * composes the hero's stats from them follows. Writing is refused while the hero is not marked as
 * restored, so its starting stats cannot replace the stored ones. AttachTo hooks the writer to the
 * save system's event before a save.
 */
#include "game/frame/PlayerInitHelper.h"

#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/World.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/hero/PlayerController.h"
#include "game/hero/view/PlayerNamePlate.h"
#include "game/items/EquipOptionSystem.h"
#include "game/items/EquipmentCollectionSystem.h"
#include "game/items/EquipmentManager.h"
#include "game/items/InventoryManager.h"
#include "game/items/ItemManager.h"
#include "game/items/RuneSystem.h"
#include "game/liveops/IdleRewardSystem.h"
#include "game/liveops/NewcomerCheckinSystem.h"
#include "game/liveops/QuestSystem.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/modes/dungeon/DungeonProgress.h"
#include "game/modes/pantheon/PantheonProgress.h"
#include "game/progression/AttributeSystem.h"
#include "game/progression/AwakeningSystem.h"
#include "game/progression/CharacterUpgradeManager.h"
#include "game/progression/DivineSoulStone.h"
#include "game/progression/DivineSoulStoneUI.h"
#include "game/progression/ShrineSystem.h"
#include "game/progression/SkinSystem.h"
#include "game/progression/TitleSystem.h"
#include "game/shop/GachaSystem.h"
#include "game/shop/ShopPanelUI.h"
#include "game/shop/SigilGachaSystem.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillSystem.h"
#include "game/skills/WeaponSkillManager.h"
#include "game/stage/DivinePowerFeedback.h"
#include "game/stage/HUDManager.h"
#include "rules/frame/PlayerSaveData.h"

namespace ostras {
namespace {

/// The name every hero had before the server handed out names of their own.
constexpr std::string_view OLD_DEFAULT_NAME = "Hero";
constexpr std::string_view DEFAULT_NAME = "Zorvane#1";
/// The gold upgrades count attack, maximum HP, armour penetration, defence, magic resistance, magic penetration.
constexpr size_t UPGRADE_STATS = 6;

// The result may be null, so each caller tests it before use.
PlayerController* Hero() {
    return PlayerController::Instance.Get();
}

/// A system by its instance, else the first one in the scene: the restore may run before it registered itself.
template <class System>
System* Live() {
    if (System* system = System::Instance.Get()) return system;
    return World::FindFirst<System>();
}

/// The stats that the record keeps as composed values rather than bases, copied from the hero's stats to the
/// record or back.
template <class From, class To>
void CopyComposedStats(const From& from, To& to) {
    // Both types must name these fields alike. A stat left out of this list is not written by
    // WritePlayerStats, and the record then keeps its older value.
    to.critChance = from.critChance;
    to.critDamage = from.critDamage;
    to.accuracy = from.accuracy;
    to.damageToMonsterPercent = from.damageToMonsterPercent;
    to.meleeDmgIncrease = from.meleeDmgIncrease;
    to.rangedDmgIncrease = from.rangedDmgIncrease;
    to.physicDmgIncrease = from.physicDmgIncrease;
    to.magicDmgIncrease = from.magicDmgIncrease;
    to.divineDmgIncrease = from.divineDmgIncrease;
    to.godslayerDmgIncrease = from.godslayerDmgIncrease;
    to.divineSwordDmgIncrease = from.divineSwordDmgIncrease;
    to.godslayerSwordDmgIncrease = from.godslayerSwordDmgIncrease;
    to.divineStaffDmgIncrease = from.divineStaffDmgIncrease;
    to.godslayerStaffDmgIncrease = from.godslayerStaffDmgIncrease;
    to.godslayerScytheDmgIncrease = from.godslayerScytheDmgIncrease;
    to.dmgToBleedingEnemy = from.dmgToBleedingEnemy;
    to.dmgToCursedEnemy = from.dmgToCursedEnemy;
    to.critResist = from.critResist;
    to.critDamageReduction = from.critDamageReduction;
    to.lifeSteal = from.lifeSteal;
    to.evasionChance = from.evasionChance;
    to.damageTakenReduction = from.damageTakenReduction;
    to.reduceDmgFromMonsterPercent = from.reduceDmgFromMonsterPercent;
    to.meleeDmgTakenReduction = from.meleeDmgTakenReduction;
    to.rangedDmgTakenReduction = from.rangedDmgTakenReduction;
    to.physicDmgTakenReduction = from.physicDmgTakenReduction;
    to.magicDmgTakenReduction = from.magicDmgTakenReduction;
    to.divineDmgResistance = from.divineDmgResistance;
    to.godslayerDmgResistance = from.godslayerDmgResistance;
    to.blockChance = from.blockChance;
    to.hpRegenPercent = from.hpRegenPercent;
    to.skillCooldownReduction = from.skillCooldownReduction;
    to.goldBonusPercent = from.goldBonusPercent;
    to.expBonusPercent = from.expBonusPercent;
}

/// The skill system's state into the record's flat fields, and the passive ranks.
void WriteSkills(PlayerSaveData& data) {
    // Without a skill system the record's skill fields keep their stored values, and the same goes
    // for the passive ranks when there is no tree.
    if (auto skills = SkillSystem::Instance) {
        SkillSystemSaveData saved = skills->ToSaveData();
        data.skillSystemLevel = saved.systemLevel;
        data.skillPoints = saved.skillPoints;
        data.swordSkillPoints = saved.swordSkillPoints;
        data.staffSkillPoints = saved.staffSkillPoints;
        data.scytheSkillPoints = saved.scytheSkillPoints;
        data.skillFragments = saved.skillFragments;
        data.breakthroughBooks = saved.breakthroughBooks;
        // The record and the skill system name the level lists differently: activeSkillLevels
        // holds the sword's, weapon 2 is the staff and weapon 3 the scythe. RestoreSkills mirrors
        // this mapping; a change on one side only would bring levels back on another weapon.
        data.activeSkillLevels = std::move(saved.swordSkillLevels);
        data.staffSkillLevels = std::move(saved.weapon2SkillLevels);
        data.scytheSkillLevels = std::move(saved.weapon3SkillLevels);
        data.swordEquippedSkills = std::move(saved.swordEquippedSkills);
        data.staffEquippedSkills = std::move(saved.staffEquippedSkills);
        data.scytheEquippedSkills = std::move(saved.scytheEquippedSkills);
    }
    if (auto tree = PassiveSkillTree::Instance) data.passiveRanks = tree->GetAllRanks();
}

/// The skill system from the record, then the passive ranks, and only then the points owed: the backfill counts
/// the ranks as spent.
void RestoreSkills(const PlayerSaveData& data) {
    auto skills = SkillSystem::Instance;
    if (skills) {
        skills->FromSaveData(SkillSystemSaveData{
            .systemLevel = data.skillSystemLevel,
            .skillPoints = data.skillPoints,
            .swordSkillPoints = data.swordSkillPoints,
            .staffSkillPoints = data.staffSkillPoints,
            .scytheSkillPoints = data.scytheSkillPoints,
            .skillFragments = data.skillFragments,
            .breakthroughBooks = data.breakthroughBooks,
            .swordSkillLevels = data.activeSkillLevels,
            .weapon2SkillLevels = data.staffSkillLevels,
            .weapon3SkillLevels = data.scytheSkillLevels,
            .swordEquippedSkills = data.swordEquippedSkills,
            .staffEquippedSkills = data.staffEquippedSkills,
            .scytheEquippedSkills = data.scytheEquippedSkills,
        });
    }
    // A record without passive ranks leaves the tree as it is, where an empty list would be a
    // value to apply.
    if (auto tree = PassiveSkillTree::Instance; tree && data.passiveRanks) tree->SetAllRanks(*data.passiveRanks);
    if (skills) skills->BackfillAllWeapons();
}

/// The equipment and the item stock, each only when the record holds it.
void RestoreItems(const PlayerSaveData& data) {
    if (auto equipment = EquipmentManager::Instance; equipment && data.equippedData)
        equipment->FromSaveData(data.equippedData);
    if (auto inventory = InventoryManager::Instance; inventory && data.inventoryData)
        inventory->FromSaveData(data.inventoryData);
    if (auto gacha = GachaSystem::Instance; gacha && data.gachaData) gacha->FromSaveData(data.gachaData);
    if (auto items = ItemManager::Instance; items && data.itemInventoryData)
        items->FromSaveData(data.itemInventoryData);
    // Restoring the inventory raises no change, so the collection counts the restored pieces here, before the
    // composition reads its bonuses.
    if (EquipmentCollectionSystem* collection = Live<EquipmentCollectionSystem>()) collection->Recompute();
}

/// The awakening, first of the third slice: its rank rewards grant the titles restored after it.
void RestoreAwakening(const PlayerSaveData& data) {
    // The restore takes a pointer to the part itself, so the test for a present part must come
    // before the dereference.
    if (AwakeningSystem* awakening = Live<AwakeningSystem>(); awakening && data.awakeningData)
        awakening->FromSaveData(&*data.awakeningData);
}

/// The gear and growth systems of the third slice, each given its part of the record even when it has none.
void RestoreGrowth(const PlayerSaveData& data) {
    // Unlike the items, these parts are handed over without a test for content, so how an absent
    // part is read is up to each system.
    if (EquipOptionSystem* options = Live<EquipOptionSystem>()) options->FromSaveData(data.equipOptions);
    if (RuneSystem* runes = Live<RuneSystem>()) runes->FromSaveData(data.runeData);
    // The pins name rune types, so they follow the runes.
    if (SigilGachaSystem* sigil = Live<SigilGachaSystem>()) sigil->FromSaveData(data.sigilGachaData);
    if (DivineSoulStone* stone = Live<DivineSoulStone>()) stone->FromSaveData(data.soulStoneData);
    if (auto* shop = World::FindFirst<ShopPanelUI>(true)) shop->FromSaveData(data.shopData);
}

/// The upgrade levels, when the record holds them.
void RestoreUpgradeLevels(const PlayerSaveData& data) {
    if (auto upgrades = CharacterUpgradeManager::Instance; upgrades && data.characterUpgradeLevels)
        upgrades->SetUpgradeLevels(*data.characterUpgradeLevels);
}

/// Titles, skin and attributes, last of the systems.
void RestoreLooks(const PlayerSaveData& data) {
    if (auto titles = TitleSystem::Instance)
        titles->FromSaveData(TitleSaveData{.ownedTitles = data.ownedTitles, .activeTitle = data.activeTitle});
    if (auto skins = SkinSystem::Instance) skins->FromSaveData(data.equippedSkinId);
    if (auto attributes = AttributeSystem::Instance) {
        // A record without attribute levels gives an empty list, while the unspent points are
        // handed over either way.
        const AttributeSaveData saved{.availablePoints = data.attributePoints,
                                      .levels = data.attributeLevels.value_or(std::vector<int32_t>())};
        attributes->FromSaveData(&saved);
    }
}

/// The systems of the third slice, each only when the scene has it, and the dungeon progress and the pantheon's climb,
/// which are the process's.
void RestoreOthers(const PlayerSaveData& data) {
    if (ShrineSystem* shrine = Live<ShrineSystem>()) shrine->FromSaveData(data.shrineData);
    if (NewcomerCheckinSystem* checkin = Live<NewcomerCheckinSystem>()) checkin->FromSaveData(data.checkinData);
    if (IdleRewardSystem* idle = Live<IdleRewardSystem>()) idle->FromSaveData(data.idleRewardData);
    PantheonProgress::FromSaveData(data.pantheonHighestCleared);
    DungeonProgress::FromSaveData(data.dungeonProgress);
}

void LogPlayerInitialized(const PlayerController& hero) {
    log::Info("[PlayerInitHelper] Player initialized: {} Lv.{}", hero.stats.heroName, hero.stats.level);
}

} // namespace

// Restoring

void PlayerInitHelper::BeginRestore() {
    // Raised before the first stat is touched and lowered at the end of InitFromSave or in phase
    // 4. A restore by phases must therefore reach phase 4 with a record, or the flag stays up.
    _restoring = true;
    ResetAtShutdown();
}

void PlayerInitHelper::ResetAtShutdown() {
    // The reset is registered once per engine run. The handler clears this flag together with the
    // rest, so that a further run in the same process starts without an old attachment and
    // registers its own reset.
    if (_resetAtShutdown) return;
    _resetAtShutdown = true;
    Engine::AtShutdown([] {
        _attachedTo.Reset();
        _attachment = 0;
        _restoring = false;
        _resetAtShutdown = false;
    });
}

// Writing

void PlayerInitHelper::WriteToSave(PlayerSaveData* data) {
    PlayerController* hero = Hero();
    // A hero that exists must have been through a restore. With no hero at all the write goes on:
    // the systems are stored, and the hero's stats in the record stay as they were. A missing
    // system likewise leaves its part of the record untouched.
    if (hero && !hero->SaveDataApplied()) {
        log::Error("[Save] WriteToSave BLOCKED — player has no save data applied yet");
        return;
    }
    if (!data) return;
    if (hero) {
        WritePlayerStats(*hero, *data);
        data->autoAttack = hero->autoAttack;
    }
    WriteSkills(*data);
    if (auto titles = TitleSystem::Instance) {
        // The result is held in a local, so its lists can be moved into the record without
        // touching the title system.
        TitleSaveData saved = titles->ToSaveData();
        data->ownedTitles = std::move(saved.ownedTitles);
        data->activeTitle = std::move(saved.activeTitle);
    }
    if (auto skins = SkinSystem::Instance) data->equippedSkinId = skins->EquippedId();
    if (auto attributes = AttributeSystem::Instance) {
        AttributeSaveData saved = attributes->ToSaveData();
        data->attributePoints = saved.availablePoints;
        data->attributeLevels = std::move(saved.levels);
    }
    if (auto quests = QuestSystem::Instance) data->questData = quests->ToSaveData();
    if (auto equipment = EquipmentManager::Instance) data->equippedData = equipment->ToSaveData();
    if (auto inventory = InventoryManager::Instance) data->inventoryData = inventory->ToSaveData();
    if (auto gacha = GachaSystem::Instance) data->gachaData = gacha->ToSaveData();
    if (auto items = ItemManager::Instance) data->itemInventoryData = items->ToSaveData();
    if (auto awakening = AwakeningSystem::Instance) data->awakeningData = awakening->ToSaveData();
    if (const EquipOptionSystem* options = Live<EquipOptionSystem>()) data->equipOptions = options->ToSaveData();
    if (auto runes = RuneSystem::Instance) data->runeData = runes->ToSaveData();
    if (auto stone = DivineSoulStone::Instance) data->soulStoneData = stone->ToSaveData();
    if (const SigilGachaSystem* sigil = Live<SigilGachaSystem>()) data->sigilGachaData = sigil->ToSaveData();
    if (const auto* shop = World::FindFirst<ShopPanelUI>(true)) data->shopData = shop->ToSaveData();
    if (auto upgrades = CharacterUpgradeManager::Instance) {
        // An empty result means that the levels are not loaded yet. Storing it would erase the
        // levels in the record, and the next restore would have to fall back to the stored base
        // stats in ApplyBaseStats.
        if (auto levels = upgrades->GetUpgradeLevels())
            data->characterUpgradeLevels = std::move(levels);
        else
            log::Warning("[Save] Upgrade levels not loaded yet — keeping stored upgrade levels");
    }
    if (auto tutorial = TutorialQuestManager::Instance) tutorial->WriteToSave(data);
    if (auto shrine = ShrineSystem::Instance) data->shrineData = shrine->ToSaveData();
    if (auto checkin = NewcomerCheckinSystem::Instance) data->checkinData = checkin->ToSaveData();
    if (auto idle = IdleRewardSystem::Instance) data->idleRewardData = idle->ToSaveData();
    // These two are static calls with no instance to miss, so they are written on each pass that
    // gets this far.
    data->pantheonHighestCleared = PantheonProgress::ToSaveData();
    data->dungeonProgress = DungeonProgress::ToSaveData();
}

// Name, player code, level, experience and currencies are copied as they stand. The eight primary
// stats come from the hero's base getters, and the remaining ones go over as composed values.
void PlayerInitHelper::WritePlayerStats(PlayerController& player, PlayerSaveData& data) {
    const PlayerStats& stats = player.stats;
    data.heroName = stats.heroName;
    data.uid = stats.uid;
    data.level = stats.level;
    data.currentExp = stats.currentExp;
    data.gold = stats.gold;
    data.diamond = stats.diamond;
    data.crystal = stats.crystal;
    data.combatPower = stats.CombatPower();

    // The record keeps these before any bonus, so that a restore composes them afresh.
    data.attack = player.BaseAttack();
    // Say the base attack speed is 1.0 and bonuses raise it to 1.2: the record gets 1.0.
    // ApplyBaseStats takes the stored number as the base, so storing 1.2 would count the bonus
    // again after the next load.
    data.attackSpeed = player.BaseAttackSpeed();
    data.armorPenetration = player.BaseArmorPen();
    data.magicPenetration = player.BaseMagicPen();
    data.maxHP = player.BaseMaxHP();
    data.defense = player.BaseDefense();
    data.magicResist = player.BaseMagicResist();
    data.moveSpeed = player.BaseMoveSpeed();

    // These values carry their bonuses. A restore does not read all of them back: ApplyStats
    // starts crit damage, life steal and the damage type bonuses afresh.
    CopyComposedStats(stats, data);
}

// Reading

void PlayerInitHelper::ApplyStats(PlayerController& player, PlayerSaveData& data) {
    // Fills the live stats with a first set of values; the recalculation later in the restore
    // composes the final ones. The record is not const here because a player code from the server
    // is written back into it.
    PlayerStats& stats = player.stats;
    stats.heroName = data.heroName;
    stats.uid = data.uid;

    // The server's player code is the real one.
    const CirrelAuthManager* account = CirrelAuthManager::Instance.Get();
    // The code comes out empty both when there is no account manager and when the server has given
    // none yet.
    const std::string serverUid = account ? account->ServerUID() : std::string();
    // A known server code that differs replaces the code in the stats and in the record. When the
    // server has none, a code from the record stays without a word; only when both are empty is
    // the lack logged, and the hero goes on without one.
    if (!serverUid.empty() && serverUid != stats.uid) {
        log::Warning("[Init] Player code corrected: '{}' -> '{}' (server is authoritative)", stats.uid, serverUid);
        stats.uid = serverUid;
        data.uid = serverUid;
    } else if (serverUid.empty() && stats.uid.empty()) {
        log::Warning("[Init] No player code available yet — waiting for the server");
    }
    // Only the live name changes here. The record takes the new one at the next WriteToSave, which
    // copies the name from the stats.
    if (stats.heroName == OLD_DEFAULT_NAME) stats.heroName = DEFAULT_NAME;

    stats.level = data.level;
    stats.currentExp = data.currentExp;
    stats.gold = data.gold;
    stats.diamond = data.diamond;
    stats.crystal = data.crystal;
    stats.attack = data.attack;
    stats.attackSpeed = data.attackSpeed;
    stats.armorPenetration = data.armorPenetration;
    stats.magicPenetration = data.magicPenetration;
    stats.critChance = data.critChance;
    stats.accuracy = data.accuracy;
    stats.maxHP = data.maxHP;
    stats.defense = data.defense;
    stats.magicResist = data.magicResist;
    stats.critResist = data.critResist;
    stats.evasionChance = data.evasionChance;
    stats.damageTakenReduction = data.damageTakenReduction;
    stats.reduceDmgFromMonsterPercent = data.reduceDmgFromMonsterPercent;
    stats.blockChance = data.blockChance;
    stats.hpRegenPercent = data.hpRegenPercent;
    stats.moveSpeed = data.moveSpeed;
    stats.skillCooldownReduction = data.skillCooldownReduction;

    // What only bonuses give starts from nothing: the composition later in the restore puts it back, so that a
    // bonus saved once is never counted twice.
    stats.critDamage = 1.5f;
    // Had a gold bonus of 0.2 been loaded from the record, composing the same 0.2 on top would
    // give 0.4. A new stat that comes from bonuses alone needs an entry in this list, or it keeps
    // whatever value the hero had before the restore.
    for (float* bonus : {&stats.damageToMonsterPercent,    &stats.meleeDmgIncrease,
                         &stats.rangedDmgIncrease,         &stats.physicDmgIncrease,
                         &stats.magicDmgIncrease,          &stats.divineDmgIncrease,
                         &stats.godslayerDmgIncrease,      &stats.divineSwordDmgIncrease,
                         &stats.godslayerSwordDmgIncrease, &stats.divineStaffDmgIncrease,
                         &stats.godslayerStaffDmgIncrease, &stats.godslayerScytheDmgIncrease,
                         &stats.dmgToBleedingEnemy,        &stats.dmgToCursedEnemy,
                         &stats.critDamageReduction,       &stats.lifeSteal,
                         &stats.meleeDmgTakenReduction,    &stats.rangedDmgTakenReduction,
                         &stats.physicDmgTakenReduction,   &stats.magicDmgTakenReduction,
                         &stats.divineDmgResistance,       &stats.godslayerDmgResistance,
                         &stats.goldBonusPercent,          &stats.expBonusPercent})
        *bonus = 0.0f;

    // Clamping comes first, so that if it changes the maximum HP, the current HP takes the changed
    // value. The hero leaves this step at full health.
    stats.ClampAll();
    stats.currentHP = stats.maxHP;
}

void PlayerInitHelper::ApplyBaseStats(PlayerController& player, const PlayerSaveData& data) {
    const auto& levels = data.characterUpgradeLevels;
    // The size test guards the indexing below: a list of five levels would be read past its end
    // for the sixth stat, so it takes the fallback. Entries beyond the sixth are ignored here.
    if (levels && levels->size() >= UPGRADE_STATS) {
        // The same values an upgrade lands on, so that a relaunch never moves a stat.
        using Upgrades = CharacterUpgradeManager;
        // The stat constant serves twice, as the stat to compute and as the index into the list,
        // so the levels must be stored in the order of those constants.
        const auto base = [&levels](int stat) {
            return Upgrades::BaseValueAt(stat, (*levels)[static_cast<size_t>(stat)]);
        };
        player.SetBaseAttack(base(Upgrades::ATK));
        player.SetBaseMaxHP(base(Upgrades::HP));
        player.SetBaseArmorPen(base(Upgrades::ARMOR_PEN));
        player.SetBaseDefense(base(Upgrades::DEF));
        player.SetBaseMagicResist(base(Upgrades::MRES));
        player.SetBaseMagicPen(base(Upgrades::MAGIC_PEN));
    } else {
        log::Warning("[Init] No upgrade levels in save — falling back to stored base stats");
        // WritePlayerStats stores these fields before any bonus, so they can serve as bases
        // without counting a bonus twice.
        player.SetBaseMaxHP(data.maxHP);
        player.SetBaseAttack(data.attack);
        player.SetBaseDefense(data.defense);
        player.SetBaseMagicResist(data.magicResist);
        player.SetBaseArmorPen(data.armorPenetration);
        player.SetBaseMagicPen(data.magicPenetration);
    }
    // Attack speed and move speed are not among the upgraded stats, so both branches take them
    // from the record.
    player.SetBaseAttackSpeed(data.attackSpeed);
    player.SetBaseMoveSpeed(data.moveSpeed);
}

// Restores the whole record in one call and then attaches the save writer. The order carries
// meaning: awakening comes before the titles it can grant, and the systems that feed the hero's
// stats come before the recalculation.
void PlayerInitHelper::InitFromSave(PlayerSaveData* data) {
    if (!data) {
        log::Warning("[PlayerInitHelper] No save data!");
        return;
    }
    // Both early returns come before BeginRestore, so a restore that cannot run does not leave the
    // restoring flag up.
    PlayerController* hero = Hero();
    if (!hero) {
        log::Warning("[PlayerInitHelper] No PlayerController!");
        return;
    }
    BeginRestore();
    ApplyStats(*hero, *data);
    RestoreSkills(*data);
    ApplyBaseStats(*hero, *data);
    RestoreItems(*data);
    RestoreAwakening(*data);
    RestoreGrowth(*data);
    RestoreOthers(*data);
    RestoreUpgradeLevels(*data);
    if (auto tutorial = TutorialQuestManager::Instance) tutorial->FromSaveData(data);

    hero->autoAttack = data->autoAttack;
    RestoreLooks(*data);

    // Composes the stats from the bases and from what the systems above now hold. Run earlier, it
    // would miss the bonuses of a system that was still to be restored.
    hero->HardRecalcStats();
    if (auto quests = QuestSystem::Instance) quests->FromSaveData(data->questData);
    // From this mark on, WriteToSave accepts the hero. Set earlier, it would let a save in the
    // middle of the restore store systems that had not yet received their parts. A record without
    // a player id passes an empty one.
    hero->MarkSaveDataApplied(data->playerId.value_or(std::string()));
    _restoring = false;
    // After a second restore on the same save system the writer is already attached, and the call
    // changes nothing.
    if (auto saves = SaveSystem::Instance) AttachTo(*saves);
    LogPlayerInitialized(*hero);
}

// First step of a restore by phases: stats, skills and bases. Without a record or a hero it does
// nothing and does not raise the restoring flag.
void PlayerInitHelper::InitFromSave_Phase1(PlayerSaveData* data) {
    PlayerController* hero = Hero();
    if (!data || !hero) return;
    BeginRestore();
    ApplyStats(*hero, *data);
    RestoreSkills(*data);
    ApplyBaseStats(*hero, *data);
}

// Second step: the items go to their own systems, so no hero is needed. It also recounts the
// collection, whose bonuses the recalculation in phase 4 reads.
void PlayerInitHelper::InitFromSave_Phase2(PlayerSaveData* data) {
    if (data) RestoreItems(*data);
}

// Third step: the growth systems, the remaining modes and the looks. The hero is needed only for
// the auto-attack setting; without one, the systems are restored all the same.
void PlayerInitHelper::InitFromSave_Phase3(PlayerSaveData* data) {
    if (!data) return;
    RestoreAwakening(*data);
    RestoreGrowth(*data);
    RestoreOthers(*data);
    if (PlayerController* hero = Hero()) hero->autoAttack = data->autoAttack;
    RestoreLooks(*data);
}

// Last step: recalculates, restores quests, upgrade levels and the tutorial, and ends the restore.
// The levels can follow the recalculation because phase 1 already worked out the bases from the
// levels in the record. Unlike InitFromSave, it does not attach the save writer.
void PlayerInitHelper::InitFromSave_Phase4(PlayerSaveData* data) {
    if (!data) return;
    PlayerController* hero = Hero();
    if (hero) hero->HardRecalcStats();
    if (auto quests = QuestSystem::Instance) quests->FromSaveData(data->questData);
    RestoreUpgradeLevels(*data);
    if (auto tutorial = TutorialQuestManager::Instance) tutorial->FromSaveData(data);
    // Lowered before the test for a hero, so that a hero lost between the phases does not leave
    // the flag up.
    _restoring = false;
    if (!hero) return;
    hero->MarkSaveDataApplied(data->playerId.value_or(std::string()));
    LogPlayerInitialized(*hero);
}

// Afterwards

void PlayerInitHelper::PostLoadRefresh() {
    // Asked before the refreshes below, so that the request is in place by the time they touch the
    // hero's stats.
    if (auto power = DivinePowerFeedback::Instance) power->SuppressNext();
    if (PlayerController* hero = Hero()) {
        hero->UnForceIdle();
        hero->RefreshBonusStats();
    }
    if (auto skills = WeaponSkillManager::Instance) skills->Refresh();
    if (auto* plate = World::FindFirst<PlayerNamePlate>(true)) plate->RefreshName();
    if (auto awakening = AwakeningSystem::Instance) awakening->ReapplyAllRewards();
    if (auto* stone = World::FindFirst<DivineSoulStoneUI>(true)) stone->RefreshHUD();
    if (auto* overlay = World::FindFirst<HUDManager>(true)) overlay->RefreshAutoToggle();
    // Logged last, so that the line shows the stats after the bonus refresh and the awakening
    // rewards.
    LogFinalStats();
}

void PlayerInitHelper::SaveBeforeTransition() {
    SaveSystem* saves = SaveSystem::Instance.Get();
    if (!saves) return;
    // The same condition as in WriteToSave, tested here as well because a refused write would not
    // stop the save that follows it.
    if (const PlayerController* hero = Hero(); hero && !hero->SaveDataApplied()) {
        log::Warning("[Save] SaveBeforeTransition skipped — player has no save data applied yet");
        return;
    }
    // The record is filled directly, so this save does not depend on the writer having been
    // attached. With no current record the pointer is null, and WriteToSave then has nothing to
    // fill.
    WriteToSave(saves->CurrentData());
    saves->Save();
}

void PlayerInitHelper::LogFinalStats() {
    const PlayerController* hero = Hero();
    if (!hero) return;
    const PlayerStats& s = hero->stats;
    // Chances and reductions go through this helper. Crit damage is printed as a plain number with
    // two decimals, so its starting value of 1.5 reads 1.50.
    const auto percent = [](float fraction) { return format::Number(fraction, "P1"); };
    log::Info(
        "[StatCheck] scene={} ATK={:.1f} HP={:.1f} DEF={:.1f} MRES={:.1f} APen={:.1f} MPen={:.1f} AS={:.2f} "
        "MS={:.2f} Crit={}/{:.2f} LS={} DmgRed={} Block={} Eva={}",
        World::CurrentScene(), s.attack, s.maxHP, s.defense, s.magicResist, s.armorPenetration, s.magicPenetration,
        s.attackSpeed, s.moveSpeed, percent(s.critChance), s.critDamage, percent(s.lifeSteal),
        percent(s.damageTakenReduction), percent(s.blockChance), percent(s.evasionChance));
}

// The writer on the save system

void PlayerInitHelper::AttachTo(SaveSystem& saves) {
    // A second subscription on the same save system would run the writer twice for each save. A
    // new save system fails this test and gets a subscription of its own.
    if (IsAttachedTo(saves)) return;
    ResetAtShutdown();
    _attachedTo = &saves;
    // The returned number is kept because IsAttachedTo needs it to ask the event whether this
    // subscription still stands.
    _attachment = saves.OnBeforeSave.Subscribe(&saves, [](PlayerSaveData& data) { WriteToSave(&data); });
}

bool PlayerInitHelper::IsAttachedTo(const SaveSystem& saves) {
    // Both tests are needed: the number alone could match a subscription on another save system's
    // event, and the reference alone would not show that the subscription has ended.
    return _attachedTo.Get() == &saves && saves.OnBeforeSave.IsSubscribed(_attachment);
}

} // namespace ostras
