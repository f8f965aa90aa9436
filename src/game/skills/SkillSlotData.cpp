/*
 * Works out the values of a skill row at its level and the short texts that go with it. Each call
 * computes afresh from the row's fields, so a changed level counts at once.
 */
#include "game/skills/SkillSlotData.h"

#include <algorithm>

namespace ostras {
namespace {

const char* RangeName(DamageRange range) {
    return range == DamageRange::Ranged ? "Ranged" : "Melee";
}

const char* ElementName(DamageElement element) {
    return element == DamageElement::Magic ? "Magic" : "Physic";
}

} // namespace

float SkillSlotData::GetDamagePercent() const {
    return baseDamagePercent + damagePerLevel * static_cast<float>(currentLevel);
}

float SkillSlotData::GetDamagePercentNextLevel() const {
    const int level = IsMaxLevel() ? currentLevel : currentLevel + 1;
    return baseDamagePercent + damagePerLevel * static_cast<float>(level);
}

float SkillSlotData::GetCooldown() const {
    // Whirlwind Slash at level 15 gives 12 - 0.2 x 15 = 9 seconds. The floor also lifts a base of
    // 0 to 1, so only `baseCooldown` tells that a row has no cooldown.
    return std::max(baseCooldown - cooldownReductionPerLevel * static_cast<float>(currentLevel), 1.0f);
}

std::string SkillSlotData::StatLabel() const {
    return statLabel.empty() ? std::string("Damage") : statLabel;
}

std::string SkillSlotData::GetTagLine(int weaponIndex, std::optional<DamageTag> actualTag) const {
    if (isPassive) return "Passive";
    if (noDamageTags) return "Active";
    const bool staff = weaponIndex == 1;
    DamageRange range = staff ? DamageRange::Ranged : DamageRange::Melee;
    DamageElement element = staff ? DamageElement::Magic : DamageElement::Physic;
    if (actualTag) {
        range = actualTag->range;
        element = actualTag->element;
    } else {
        // Range and element fall back separately: a staff row that sets only Melee reads "Active,
        // Melee, Magic".
        if (damageRange != 0) range = static_cast<DamageRange>(damageRange);
        if (damageElement != 0) element = static_cast<DamageElement>(damageElement);
    }
    return std::string("Active, ") + RangeName(range) + ", " + ElementName(element);
}

} // namespace ostras
