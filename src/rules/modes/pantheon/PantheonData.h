#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "rules/stage/ArenaLook.h"
#include "rules/stage/EnemyDataSO.h"

/// The pantheon: a tower of numbered floors, each one god fought alone. The designers write the tower in
/// content/pantheon/tower.json and each god in content/pantheon/gods/ID.json; the floors name their gods by that id.
/// Floors run 1, 2, 3... in order, and open strictly one after another, so the last floor is the tower's top.
///
/// The server pays each floor once, from the same floors' reward lists (PantheonPayTable), so that what the panel
/// previews is what the claim grants.
namespace ostras {

/// Carried by the data; no rule of the game reads it.
enum class PantheonDifficulty : int32_t { Normal = 0, Hard = 1, Hell = 2 };

JSON_ENUM(PantheonDifficulty, Normal, Hard, Hell)

/// One reward of a floor: an item of the catalogue that the stock or the wallet holds, and a positive amount.
struct PantheonReward {
    std::string itemId;
    /// A name of content/icons.txt, drawn when the catalogue has no icon for the item; empty for none.
    std::string icon;
    int64_t amount = 0;

    JSON_FIELDS(itemId, icon, amount)
    bool operator==(const PantheonReward&) const = default;
};

struct PantheonFloorData {
    /// From 1.
    int32_t floor = 0;
    /// The god's id, the name of its file under content/pantheon/gods/.
    std::string boss;
    /// The recommended main stage as digits: hundreds the tier, tens the chapter, units the stage; 0 or less: none.
    int32_t recommendedStage = 0;
    /// Lines that tell the player how the god fights, one row each.
    std::vector<std::string> mechanics;
    /// What the floor pays, once.
    std::vector<PantheonReward> rewards;
    PantheonDifficulty difficulty = PantheonDifficulty::Normal;
    /// Multiplies the god's health, attack, defence, magic resistance and penetrations; 0 or less counts as 1.
    float statMultiplier = 1.0f;

    JSON_FIELDS(floor, boss, recommendedStage, mechanics, rewards, difficulty, statMultiplier)
    bool operator==(const PantheonFloorData&) const = default;
};

/// The tower: the length of every run and the floors in order.
struct PantheonDataSO {
    /// Seconds.
    float timeLimit = 30.0f;
    std::vector<PantheonFloorData> floors;

    JSON_FIELDS(timeLimit, floors)

    /// The floor of that number, by a scan in list order; null when there is none.
    const PantheonFloorData* GetFloor(int32_t floor) const;
    /// The top floor's number, 0 for a tower without floors.
    int32_t MaxFloor() const;
};

/// One god: what the player reads of it and the stats it fights with before the floor's multiplier.
struct PantheonBossDataSO {
    /// The file's name, which floors use; not written in the file.
    std::string id;

    std::string bossName;
    std::string subtitle;
    std::string lore;
    /// A name of content/icons.txt for the floor list; empty for none.
    std::string avatar;
    /// The body the god fights in, by its id under content/dungeon_enemies/; empty while it has none.
    std::string bossTemplate;
    float maxHP = 10000.0f;
    float attack = 100.0f;
    float defense = 50.0f;
    float magicResist = 50.0f;
    float critChance = 0.05f;
    float critDamage = 1.5f;
    float moveSpeed = 3.5f;
    float armorPenetration = 0.0f;
    float magicPenetration = 0.0f;
    float defenseIgnorePercent = 0.0f;
    float evasionChance = 0.0f;
    float critResist = 0.0f;
    float lifeSteal = 0.0f;
    EnemyResistanceDef resistances;
    /// The arena the god is fought in.
    ArenaLook look;

    JSON_FIELDS(bossName, subtitle, lore, avatar, bossTemplate, maxHP, attack, defense, magicResist, critChance,
                critDamage, moveSpeed, armorPenetration, magicPenetration, defenseIgnorePercent, evasionChance,
                critResist, lifeSteal, resistances, look)
};

/// Where the tower and the gods are, under content/.
inline constexpr std::string_view PANTHEON_TOWER_FILE = "pantheon/tower.json";
inline constexpr std::string_view PANTHEON_GODS_FOLDER = "pantheon/gods";

/// Why the tower cannot be played as it stands, with the place in its file: floors that do not run 1, 2, 3... in
/// order, a floor without a god or naming one `godIds` lacks, a time limit of 0 or less, a reward without an item or
/// with an amount of 0 or less, or the same item twice on one floor. None when it is sound.
std::optional<std::string> PantheonTowerProblem(const PantheonDataSO& tower, const std::vector<std::string>& godIds);

/// Why a god cannot be fought: a missing name, or a stat that is not a finite number, a health of 0 or less, a
/// fraction outside 0..1. None when it is sound.
std::optional<std::string> PantheonBossProblem(const PantheonBossDataSO& god);

/// What the server pays for each floor, from the tower's reward lists.
struct PantheonFloorPay {
    int32_t floor = 0;
    std::vector<PantheonReward> rewards;
};

struct PantheonPayTable {
    /// By floor, from 1, in order.
    std::vector<PantheonFloorPay> floors;

    /// Null for a floor the tower lacks: none is paid above its top.
    const PantheonFloorPay* Find(int32_t floor) const;
};

PantheonPayTable PantheonPayTableOf(const PantheonDataSO& tower);

} // namespace ostras
