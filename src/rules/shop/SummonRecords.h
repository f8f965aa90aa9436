#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"

/// The equipment summon's requests and replies. A summon names its kind and pulls; the server rolls them by the
/// published odds at the player's summon level, charges the diamonds of the stored record, and answers with the
/// pieces as parallel lists.
namespace ostras {

/// The kinds of summon besides the seven types, whose names ("All".."Boots") a diamond summon sends.
inline constexpr const char* SUMMON_KIND_FREE = "Free";
inline constexpr const char* SUMMON_KIND_TARGETED = "Targeted";
/// What a reply names as the currency of a diamond summon; a free or targeted summon names none.
inline constexpr const char* SUMMON_CURRENCY_DIAMOND = "Diamond";

struct SummonRequest {
    /// A summon type's name, "Free" or "Targeted".
    std::string summonType;
    /// The pulls asked; 0 for the free summon.
    int32_t count = 0;
    /// The aimed weapon of a targeted summon.
    int32_t targetedType = 0;
    /// A bulk summon, answered with each distinct piece once and its quantity.
    bool grouped = false;

    JSON_FIELDS(summonType, count, targetedType, grouped)
};

struct SummonResponse {
    /// "Diamond" when diamonds were spent.
    std::string currency;
    /// The pulls made.
    int32_t count = 0;
    /// The player's summon experience after this summon.
    int32_t summonExp = 0;
    std::optional<int64_t> gold;
    std::optional<int64_t> diamond;
    std::optional<int64_t> crystal;
    /// The free summons used today.
    int32_t freeUsed = 0;
    /// One element a piece: its EquipSlot, EquipTier, grade level 1..4, WeaponAffinity and WeaponType.
    std::vector<int32_t> slots;
    std::vector<int32_t> tiers;
    std::vector<int32_t> subLevels;
    std::vector<int32_t> affinities;
    std::vector<int32_t> weaponTypes;
    /// Grouped replies only: the quantity of each piece.
    std::vector<int32_t> counts;

    JSON_FIELDS(currency, count, summonExp, gold, diamond, crystal, freeUsed, slots, tiers, subLevels, affinities,
                weaponTypes, counts)
    bool HasBalances() const { return gold && diamond && crystal; }
};

struct FreeStateResponse {
    /// The free summons used today.
    int32_t used = 0;

    JSON_FIELDS(used)
};

} // namespace ostras
