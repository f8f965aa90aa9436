#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/hero/DamageTag.h"

/// One row of a weapon's skill catalogue, and a weapon's whole catalogue. Row 0 of every weapon is its basic attack,
/// rows 1 to 6 its six active skills (skill ids 0 to 5); the skills panel adds passive rows of its own. A row's
/// level decides its stat (a damage percent, or for Blade Fervor a critical-chance bonus) and its cooldown. The skill
/// components, the combo and the panel all read the one live row through the skill system, so a level bought in
/// the panel is what the next cast deals.
namespace ostras {

struct SkillSlotData {
    std::string skillName;
    std::string description;
    /// A name of content/icons.txt; empty shows none.
    std::string icon;
    bool isBasicAttack = false;
    /// Only the passive rows the skills panel builds.
    bool isPassive = false;
    /// Unit shown after a passive row's value.
    std::string valueSuffix = "%";
    /// Label of the level stat; empty reads "Damage".
    std::string statLabel = "Damage";
    /// A `DamageRange` as its number; 0 means not set (the weapon's own range is shown).
    int32_t damageRange = 0;
    /// A `DamageElement` as its number; 0 means not set.
    int32_t damageElement = 0;
    /// The tag line is just "Active".
    bool noDamageTags = false;
    /// Learned level, 0 to `maxLevel` (a save may hold more; it is taken as it stands).
    int32_t currentLevel = 0;
    int32_t maxLevel = 15;
    /// Stat at level 0, in percent, and the percent points each level adds.
    float baseDamagePercent = 100.0f;
    float damagePerLevel = 5.0f;
    /// Seconds at level 0; 0 means the row has no cooldown line.
    float baseCooldown = 0.0f;
    /// Seconds taken off the cooldown per level.
    float cooldownReductionPerLevel = 0.0f;

    /// `baseDamagePercent` + `damagePerLevel` x `currentLevel`.
    float GetDamagePercent() const;
    /// The same one level up, or at the current level when the row is at its maximum.
    float GetDamagePercentNextLevel() const;
    /// Seconds before any reduction: the base less the per-level cut, never below 1.
    float GetCooldown() const;
    bool IsMaxLevel() const { return currentLevel >= maxLevel; }
    /// `statLabel`, or "Damage" when it is empty.
    std::string StatLabel() const;
    /// The panel's tag line: "Passive" for a passive row, "Active" for a row without damage tags, else "Active,
    /// {range}, {element}" — those of `actualTag` when given, else the row's where set, else the weapon's own
    /// (Ranged and Magic for the staff, weapon 1; Melee and Physic for the others).
    std::string GetTagLine(int weaponIndex, std::optional<DamageTag> actualTag = std::nullopt) const;
};

/// One weapon's catalogue: its name, its icon and its rows in row order.
struct WeaponSkillSet {
    std::string weaponName = "Sword";
    /// A name of content/icons.txt.
    std::string weaponIcon;
    std::vector<SkillSlotData> skills;
};

} // namespace ostras
