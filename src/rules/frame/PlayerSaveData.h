#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "base/Guid.h"
#include "base/Json.h"
#include "rules/items/EquipOptionSaveData.h"
#include "rules/items/EquipmentSaveData.h"
#include "rules/items/InventorySaveData.h"
#include "rules/items/ItemInventorySaveData.h"
#include "rules/items/RuneSaveData.h"
#include "rules/liveops/CheckinSaveData.h"
#include "rules/liveops/IdleRewardSaveData.h"
#include "rules/liveops/QuestSaveData.h"
#include "rules/modes/dungeon/DungeonProgressSaveData.h"
#include "rules/progression/AwakeningSaveData.h"
#include "rules/progression/ShrineSaveData.h"
#include "rules/progression/SoulStoneSaveData.h"
#include "rules/shop/GachaSaveData.h"
#include "rules/shop/ShopSaveData.h"
#include "rules/shop/SigilGachaSaveData.h"

/// The whole progress of one player, the one record the game holds and the server stores as JSON, keyed by the
/// field names in the order they are declared here. Each larger system keeps its state in a nested record of its
/// own. A list or nested record that is null holds no data, which is not the same as an empty one, and every
/// reader takes null as "start from your own defaults"; a new record holds nulls there. Chapter and stage are
/// 0-based. Of the hero's stats, attack, attack speed, both penetrations, maximum HP, defence, magic resistance
/// and move speed are base values before any bonus; the others are the composed values at the last save. Fields
/// marked "written only" go to the server and nothing in the game reads them back.
///
/// Times come in from the caller, so that a stepped clock and a seeded generator make the same record twice.
namespace ostras {

struct PlayerSaveData {
    /// Written only; never compared on load.
    int32_t saveVersion = 1;
    /// Creation or the last MarkUpdated, as "2026-01-02T03:04:05.1234567Z". Written only.
    std::optional<std::string> lastSaveTime;
    /// The identity of the record, a GUID in its hyphenated form; the hero remembers the record it was built from.
    std::optional<std::string> playerId;
    std::string heroName = "Zorvane#1";
    /// The player code shown in the settings; the server's code replaces it.
    std::string uid;
    int32_t chapter = 0;
    int32_t stage = 0;
    /// The scripted opening is finished.
    bool tutorialCompleted = false;
    bool autoAttack = false;
    /// Automatic battle has been switched on once, so its hint no longer shows.
    bool autoTutorialDone = false;
    int32_t level = 1;
    /// Written only.
    int64_t combatPower = 0;
    /// Experience within the current level.
    int64_t currentExp = 0;
    int64_t gold = 0;
    int64_t diamond = 0;
    int64_t crystal = 0;
    /// The best Crucible damage the server confirmed; only ever raised.
    int64_t crucibleBestDamage = 0;

    float attack = 120.0f;
    float attackSpeed = 1.0f;
    float armorPenetration = 20.0f;
    float magicPenetration = 20.0f;
    float critChance = 0.05f;
    float critDamage = 1.5f;
    float accuracy = 1.0f;
    float damageToMonsterPercent = 0.0f;
    float meleeDmgIncrease = 0.0f;
    float rangedDmgIncrease = 0.0f;
    float physicDmgIncrease = 0.0f;
    float magicDmgIncrease = 0.0f;
    float divineDmgIncrease = 0.0f;
    float godslayerDmgIncrease = 0.0f;
    float divineSwordDmgIncrease = 0.0f;
    float godslayerSwordDmgIncrease = 0.0f;
    float divineStaffDmgIncrease = 0.0f;
    float godslayerStaffDmgIncrease = 0.0f;
    /// There is no divine scythe.
    float godslayerScytheDmgIncrease = 0.0f;
    float dmgToBleedingEnemy = 0.0f;
    float dmgToCursedEnemy = 0.0f;
    float maxHP = 3000.0f;
    float defense = 60.0f;
    float magicResist = 60.0f;
    float critResist = 0.0f;
    float critDamageReduction = 0.0f;
    float lifeSteal = 0.0f;
    float evasionChance = 0.0f;
    float damageTakenReduction = 0.0f;
    float reduceDmgFromMonsterPercent = 0.0f;
    float meleeDmgTakenReduction = 0.0f;
    float rangedDmgTakenReduction = 0.0f;
    float physicDmgTakenReduction = 0.0f;
    float magicDmgTakenReduction = 0.0f;
    float divineDmgResistance = 0.0f;
    float godslayerDmgResistance = 0.0f;
    float blockChance = 0.0f;
    float hpRegenPercent = 0.0f;
    float moveSpeed = 5.0f;
    float skillCooldownReduction = 0.0f;
    float goldBonusPercent = 0.0f;
    float expBonusPercent = 0.0f;

    int32_t skillSystemLevel = 1;
    /// The one pool of skill points of older records: a save writes 0, and a positive value found on load is
    /// handed to the weapons' own pools.
    int32_t skillPoints = 0;
    int32_t swordSkillPoints = 0;
    int32_t staffSkillPoints = 0;
    int32_t scytheSkillPoints = 0;
    int32_t skillFragments = 0;
    int32_t breakthroughBooks = 0;
    /// The sword's skill levels.
    std::optional<std::vector<int32_t>> activeSkillLevels;
    std::optional<std::vector<int32_t>> staffSkillLevels;
    std::optional<std::vector<int32_t>> scytheSkillLevels;
    std::optional<std::vector<int32_t>> swordEquippedSkills;
    std::optional<std::vector<int32_t>> staffEquippedSkills;
    std::optional<std::vector<int32_t>> scytheEquippedSkills;

    std::optional<std::vector<std::string>> ownedTitles;
    std::optional<std::string> activeTitle;
    std::string equippedSkinId;
    int32_t attributePoints = 0;
    std::optional<std::vector<int32_t>> attributeLevels;
    /// The six gold-upgrade levels: attack, maximum HP, armour penetration, defence, magic resistance, magic
    /// penetration. A restore also works the base stats out from them.
    std::optional<std::vector<int32_t>> characterUpgradeLevels;
    std::optional<QuestSaveData> questData;
    std::optional<std::vector<int32_t>> passiveRanks;
    std::optional<EquipmentSaveData> equippedData;
    std::optional<InventorySaveData> inventoryData;
    std::optional<GachaSaveData> gachaData;
    std::optional<ItemInventorySaveData> itemInventoryData;
    std::optional<AwakeningSaveData> awakeningData;
    /// Nothing writes it; the arena reads it as the weapon when none is equipped: 0 is the sword, else the staff.
    int32_t awakeningPath = 0;
    std::optional<DungeonProgressSaveData> dungeonProgress;
    std::optional<EquipOptionSaveData> equipOptions;
    std::optional<RuneSaveData> runeData;
    std::optional<SigilGachaSaveData> sigilGachaData;
    std::optional<SoulStoneSaveData> soulStoneData;
    std::optional<ShopSaveData> shopData;
    std::optional<ShrineSaveData> shrineData;
    std::optional<CheckinSaveData> checkinData;
    std::optional<IdleRewardSaveData> idleRewardData;
    int32_t pantheonHighestCleared = 0;
    /// The guided tutorial line: its current quest, whether it is finished, and the current quest's progress.
    int32_t tutorialQuestIndex = 0;
    bool tutorialQuestCompleted = false;
    int64_t tutorialCounter = 0;
    /// UTC Unix seconds. Written only.
    int64_t createdAt = 0;
    /// UTC Unix seconds of the last MarkUpdated. Written only.
    int64_t updatedAt = 0;

    /// A record for a player the server has none for: the defaults, with `playerId`, the creation time and the
    /// time of the last save set. `utcNow` is the device's UTC time, not the server-corrected one.
    static PlayerSaveData CreateNew(DateTime utcNow, const Guid& playerId);
    /// Stamps a save: `updatedAt` and `lastSaveTime` from the device's UTC time.
    void MarkUpdated(DateTime utcNow);

    JSON_FIELDS(saveVersion, lastSaveTime, playerId, heroName, uid, chapter, stage, tutorialCompleted, autoAttack,
                autoTutorialDone, level, combatPower, currentExp, gold, diamond, crystal, crucibleBestDamage, attack,
                attackSpeed, armorPenetration, magicPenetration, critChance, critDamage, accuracy,
                damageToMonsterPercent, meleeDmgIncrease, rangedDmgIncrease, physicDmgIncrease, magicDmgIncrease,
                divineDmgIncrease, godslayerDmgIncrease, divineSwordDmgIncrease, godslayerSwordDmgIncrease,
                divineStaffDmgIncrease, godslayerStaffDmgIncrease, godslayerScytheDmgIncrease, dmgToBleedingEnemy,
                dmgToCursedEnemy, maxHP, defense, magicResist, critResist, critDamageReduction, lifeSteal,
                evasionChance, damageTakenReduction, reduceDmgFromMonsterPercent, meleeDmgTakenReduction,
                rangedDmgTakenReduction, physicDmgTakenReduction, magicDmgTakenReduction, divineDmgResistance,
                godslayerDmgResistance, blockChance, hpRegenPercent, moveSpeed, skillCooldownReduction,
                goldBonusPercent, expBonusPercent, skillSystemLevel, skillPoints, swordSkillPoints, staffSkillPoints,
                scytheSkillPoints, skillFragments, breakthroughBooks, activeSkillLevels, staffSkillLevels,
                scytheSkillLevels, swordEquippedSkills, staffEquippedSkills, scytheEquippedSkills, ownedTitles,
                activeTitle, equippedSkinId, attributePoints, attributeLevels, characterUpgradeLevels, questData,
                passiveRanks, equippedData, inventoryData, gachaData, itemInventoryData, awakeningData, awakeningPath,
                dungeonProgress, equipOptions, runeData, sigilGachaData, soulStoneData, shopData, shrineData,
                checkinData, idleRewardData, pantheonHighestCleared, tutorialQuestIndex, tutorialQuestCompleted,
                tutorialCounter, createdAt, updatedAt)
    bool operator==(const PlayerSaveData&) const = default;
};

} // namespace ostras
