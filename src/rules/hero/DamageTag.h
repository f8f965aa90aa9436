#pragma once

#include <cstdint>

#include "base/Json.h"

/// What kind of blow a hit is: close or from afar, and of steel or of magic. Every basic attack, skill, enemy attack
/// and projectile carries one, and the damage formulas choose their branch by it. Only `Magic` picks the magic
/// branch and only `Melee` the melee one, so an unknown value reads as physical and ranged. The numbers are written
/// in designer data and never change; there is no 0.
namespace ostras {

enum class DamageRange : int32_t { Melee = 1, Ranged = 2 };
JSON_ENUM(DamageRange, Melee, Ranged)

enum class DamageElement : int32_t { Physic = 1, Magic = 2 };
JSON_ENUM(DamageElement, Physic, Magic)

struct DamageTag {
    DamageRange range = DamageRange::Melee;
    DamageElement element = DamageElement::Physic;

    constexpr DamageTag() = default;
    constexpr DamageTag(DamageRange r, DamageElement e) : range(r), element(e) {}

    constexpr bool IsMelee() const { return range == DamageRange::Melee; }
    constexpr bool IsMagic() const { return element == DamageElement::Magic; }
    /// "Melee" or "Ranged", for messages.
    constexpr const char* RangeName() const { return IsMelee() ? "Melee" : "Ranged"; }

    static const DamageTag MeleePhysic;
    static const DamageTag MeleeMagic;
    static const DamageTag RangedPhysic;
    static const DamageTag RangedMagic;

    JSON_FIELDS(range, element)
    constexpr bool operator==(const DamageTag&) const = default;
};

inline constexpr DamageTag DamageTag::MeleePhysic{DamageRange::Melee, DamageElement::Physic};
inline constexpr DamageTag DamageTag::MeleeMagic{DamageRange::Melee, DamageElement::Magic};
inline constexpr DamageTag DamageTag::RangedPhysic{DamageRange::Ranged, DamageElement::Physic};
inline constexpr DamageTag DamageTag::RangedMagic{DamageRange::Ranged, DamageElement::Magic};

/// What one roll of a damage formula gave. A miss is {0, false, true, 0}.
struct DamageResult {
    float finalDamage = 0.0f;
    bool isCrit = false;
    bool isMiss = false;
    float lifeStealHeal = 0.0f;

    static constexpr DamageResult Miss() { return {0.0f, false, true, 0.0f}; }
};

} // namespace ostras
