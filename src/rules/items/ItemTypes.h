#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/Json.h"
#include "rules/items/EnumText.h"

/// How the item catalogue and the shop sort what they hold. The numbers are what the server and the shop's records
/// compare, so they never change; designers write the names. A shop entry's kind, currency and period are read and
/// written in JSON by their names.
namespace ostras {

/// Decides how a catalogue entry is delivered when it is granted.
enum class ItemCategory : int32_t { Material = 0, Consumable = 1, Equipment = 2, Currency = 3, Special = 4 };

enum class ItemRarity : int32_t { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4, Mythic = 5 };

/// What kind of thing a shop entry sells.
enum class ItemType : int32_t { Material = 0, Equipment = 1, Consumable = 2, Special = 3, Package = 4 };
JSON_ENUM(ItemType, Material, Equipment, Consumable, Special, Package)

/// When a shop entry's purchase count starts again.
enum class RefreshPeriod : int32_t { None = 0, Daily = 1, Weekly = 2, Monthly = 3 };
JSON_ENUM(RefreshPeriod, None, Daily, Weekly, Monthly)

/// What a shop entry is paid in. There is no 3.
enum class CurrencyType : int32_t {
    Gold = 0,
    Diamond = 1,
    Crystal = 2,
    Ad = 4,
    ArenaMedal = 5,
    Item = 6,
    Contribution = 7
};
JSON_ENUM(CurrencyType, Gold, Diamond, Crystal, Ad, ArenaMedal, Item, Contribution)

template <>
struct EnumTexts<ItemCategory> {
    static constexpr std::array<std::string_view, 5> NAMES{"Material", "Consumable", "Equipment", "Currency",
                                                           "Special"};
};

template <>
struct EnumTexts<ItemRarity> {
    static constexpr std::array<std::string_view, 6> NAMES{"Common", "Uncommon", "Rare", "Epic", "Legendary", "Mythic"};
};

template <>
struct EnumTexts<ItemType> {
    static constexpr std::array<std::string_view, 5> NAMES{"Material", "Equipment", "Consumable", "Special", "Package"};
};

template <>
struct EnumTexts<RefreshPeriod> {
    static constexpr std::array<std::string_view, 4> NAMES{"None", "Daily", "Weekly", "Monthly"};
};

template <>
struct EnumTexts<CurrencyType> {
    static constexpr std::array<std::string_view, 8> NAMES{"Gold", "Diamond",    "Crystal", "",
                                                           "Ad",   "ArenaMedal", "Item",    "Contribution"};
};

} // namespace ostras
