/*
 * Holds the worths, names, colours and odds of option lines in constant arrays and answers lookups
 * and random draws from them. The attribute arrays are read by attribute number and the tier
 * arrays by tier number, so their order must match the enumerations. ValueTable and DisplayNames
 * turn the attribute arrays into maps on first use; GetValue and GetDisplayName search those maps,
 * and FormatValue builds on GetValue. A rolled line takes its attribute from the slot's list and
 * its tier from the weights, in two separate draws.
 */
#include "rules/items/OptionTable.h"

#include <cstddef>

#include "base/Format.h"

namespace ostras {
namespace {

using OptionValueRow = std::array<float, OPTION_TIER_COUNT>;

/// The worth of a line by tier, one row for attributes that are worth alike.
constexpr std::array<OptionValueRow, 14> OPTION_VALUE_ROWS{{
    {0.01172f, 0.02344f, 0.04688f, 0.09375f, 0.1875f, 0.375f, 0.75f},
    {0.00195f, 0.00391f, 0.00781f, 0.01562f, 0.03125f, 0.0625f, 0.125f},
    {0.00586f, 0.01172f, 0.02344f, 0.04688f, 0.09375f, 0.1875f, 0.375f},
    {0.00097f, 0.00193f, 0.00387f, 0.00773f, 0.01547f, 0.03094f, 0.06188f},
    {0.00391f, 0.00781f, 0.01563f, 0.03125f, 0.0625f, 0.125f, 0.25f},
    {0.0005f, 0.00125f, 0.0025f, 0.00375f, 0.00625f, 0.0125f, 0.025f},
    {0.01094f, 0.02188f, 0.04375f, 0.0875f, 0.175f, 0.35f, 0.7f},
    {0.00039f, 0.00078f, 0.00156f, 0.00313f, 0.00625f, 0.0125f, 0.025f},
    {0.01171875f, 0.0234375f, 0.046875f, 0.09375f, 0.1875f, 0.375f, 0.75f},
    {0.00016f, 0.00031f, 0.00063f, 0.00125f, 0.0025f, 0.005f, 0.01f},
    {0.00156f, 0.00313f, 0.00625f, 0.0125f, 0.025f, 0.05f, 0.1f},
    {0.00059f, 0.00117f, 0.00234f, 0.00469f, 0.00937f, 0.01875f, 0.0375f},
    {0.00055f, 0.00109f, 0.00219f, 0.00437f, 0.00875f, 0.0175f, 0.035f},
    {0.00078f, 0.00156f, 0.00313f, 0.00625f, 0.0125f, 0.025f, 0.05f},
}};

/// Each attribute's row of OPTION_VALUE_ROWS, counted from 1, by attribute number.
constexpr std::array<int, OPTION_ATTRIBUTE_COUNT> OPTION_VALUE_ROW_OF{
    1, 2, 3, 3, 4, 5, 2, 6, 7, 7, 7, 7, 7, 7, 7, 8, 9, 10, 3, 3, 2, 2, 2, 11, 12, 12, 12, 12, 13, 13, 14, 3};

// Read by attribute number: position 12 is GodDmgIncrease in the enumeration's names and "Divine
// Dmg Increase" here. The array's size is fixed, so dropping an entry still compiles, but it
// shifts every later name and leaves the last one empty.
constexpr std::array<std::string_view, OPTION_ATTRIBUTE_COUNT> OPTION_DISPLAY_NAMES{"Attack Power",
                                                                                    "Attack Speed",
                                                                                    "Armor Penetration",
                                                                                    "Magic Penetration",
                                                                                    "Crit Chance",
                                                                                    "Crit Damage",
                                                                                    "Accuracy",
                                                                                    "Life Steal",
                                                                                    "Melee Dmg Increase",
                                                                                    "Range Dmg Increase",
                                                                                    "Physic Dmg Increase",
                                                                                    "Magic Dmg Increase",
                                                                                    "Divine Dmg Increase",
                                                                                    "Godslayer Dmg Increase",
                                                                                    "Dmg to Monsters",
                                                                                    "Skill CD Reduction",
                                                                                    "Max HP",
                                                                                    "HP Regeneration",
                                                                                    "Defense",
                                                                                    "Magic Resist",
                                                                                    "Crit Resist",
                                                                                    "Crit Dmg Reduction",
                                                                                    "Evasion",
                                                                                    "Block",
                                                                                    "Melee Dmg Taken",
                                                                                    "Range Dmg Taken",
                                                                                    "Physic Dmg Taken",
                                                                                    "Magic Dmg Taken",
                                                                                    "Divine Dmg Resistance",
                                                                                    "Godslayer Dmg Resistance",
                                                                                    "Dmg Reduction",
                                                                                    "Move Speed"};

using OptionAttr = OptionAttribute;
// The length of each slot list is deduced from its entries, and RollAttribute spreads the chance
// evenly over them. An entry added to a list therefore makes the others rarer: one in six each for
// a weapon, one in seven for armour's longer list.
constexpr std::array OPTION_WEAPON{OptionAttr::AttackPower,       OptionAttr::AttackSpeed,
                                   OptionAttr::MeleeDmgIncrease,  OptionAttr::RangeDmgIncrease,
                                   OptionAttr::PhysicDmgIncrease, OptionAttr::MagicDmgIncrease};
constexpr std::array OPTION_HELMET{OptionAttr::MaxHP,   OptionAttr::PhysicDmgTaken, OptionAttr::MagicDmgTaken,
                                   OptionAttr::HPRegen, OptionAttr::MeleeDmgTaken,  OptionAttr::RangeDmgTaken};
constexpr std::array OPTION_ARMOR{OptionAttr::Defense,      OptionAttr::MagicResist,      OptionAttr::Block,
                                  OptionAttr::DmgReduction, OptionAttr::CritDmgReduction, OptionAttr::CritResist,
                                  OptionAttr::MaxHP};
constexpr std::array OPTION_BOOTS{OptionAttr::MoveSpeed,           OptionAttr::MagicResist, OptionAttr::GodResistance,
                                  OptionAttr::GodSlayerResistance, OptionAttr::Evasion,     OptionAttr::Defense};
constexpr std::array OPTION_BRACELET{OptionAttr::ArmorPenetration, OptionAttr::MagicPenetration, OptionAttr::CritChance,
                                     OptionAttr::CritDamage,       OptionAttr::Accuracy,         OptionAttr::LifeSteal};
constexpr std::array OPTION_RING{OptionAttr::ArmorPenetration, OptionAttr::MagicPenetration,
                                 OptionAttr::GodDmgIncrease,   OptionAttr::GodSlayerDmgIncrease,
                                 OptionAttr::SkillCDReduction, OptionAttr::DamageToMonsters};

// The running sums are 50.25, 72.25, 82.25, 92.25, 97.25, 99.75 and 100, the upper bounds RollTier
// compares a draw with. The weights are all multiples of a quarter, so single precision adds them
// without rounding and the last sum is exactly 100.
constexpr OptionTable::TierValues OPTION_TIER_WEIGHTS{50.25f, 22.0f, 10.0f, 10.0f, 5.0f, 2.5f, 0.25f};

constexpr std::array<Color, OPTION_TIER_COUNT> OPTION_TIER_COLORS{
    Color{0.5f, 0.5f, 0.5f, 1.0f}, Color{1.0f, 1.0f, 1.0f, 1.0f},  Color{0.4f, 0.8f, 1.0f, 1.0f},
    Color{0.6f, 0.4f, 1.0f, 1.0f}, Color{1.0f, 0.84f, 0.0f, 1.0f}, Color{1.0f, 0.5f, 0.0f, 1.0f},
    Color{1.0f, 0.2f, 0.2f, 1.0f}};

// Has to run before a tier is cast to size_t, where a negative number would become a huge index.
bool IsOptionTier(int tier) {
    return tier >= 0 && tier < OPTION_TIER_COUNT;
}

} // namespace

const std::map<OptionAttribute, OptionTable::TierValues>& OptionTable::ValueTable() {
    // The lambda runs once, at the first call, and the language makes concurrent first callers
    // wait for it. The map is constant afterwards, so references to it stay good until static
    // objects are destroyed at exit.
    static const std::map<OptionAttribute, TierValues> table = [] {
        std::map<OptionAttribute, TierValues> built;
        // Rows are counted from 1: attribute 5 holds 5, takes the row at index 4 and so is worth
        // 0.00391 at tier 0. An entry of 0 would wrap to a huge index in the cast.
        for (size_t index = 0; index < OPTION_VALUE_ROW_OF.size(); ++index)
            built.emplace(static_cast<OptionAttribute>(index),
                          OPTION_VALUE_ROWS[static_cast<size_t>(OPTION_VALUE_ROW_OF[index] - 1)]);
        return built;
    }();
    return table;
}

const OptionTable::TierValues& OptionTable::TierWeights() {
    return OPTION_TIER_WEIGHTS;
}

const std::map<OptionAttribute, std::string_view>& OptionTable::DisplayNames() {
    // The views point at string literals, so the map owns no text.
    static const std::map<OptionAttribute, std::string_view> names = [] {
        std::map<OptionAttribute, std::string_view> built;
        for (size_t index = 0; index < OPTION_DISPLAY_NAMES.size(); ++index)
            built.emplace(static_cast<OptionAttribute>(index), OPTION_DISPLAY_NAMES[index]);
        return built;
    }();
    return names;
}

float OptionTable::GetValue(OptionAttribute attribute, int tier) {
    if (!IsOptionTier(tier)) return 0.0f;
    const auto& table = ValueTable();
    const auto row = table.find(attribute);
    return row == table.end() ? 0.0f : row->second[static_cast<size_t>(tier)];
}

std::string OptionTable::GetDisplayName(OptionAttribute attribute) {
    const auto& names = DisplayNames();
    const auto name = names.find(attribute);
    // The map has an entry for each number from 0 to 31, so EnumName is reached only for a number
    // outside that range.
    return std::string(name == names.end() ? EnumName(attribute) : name->second);
}

// A tier outside 0 to 6 is not refused: GetValue gives 0, and that zero is formatted like a worth.
std::string OptionTable::FormatValue(OptionAttribute attribute, int tier) {
    // In single precision, as the worth is kept: 0.01172 shows as 1.17%.
    const float percent = GetValue(attribute, tier) * 100.0f;
    return format::Number(percent, "F2") + "%";
}

Color OptionTable::GetTierColor(int tier) {
    // The same white as tier 1, so the colour alone does not tell a bad tier number from a C line.
    if (!IsOptionTier(tier)) return Color{1.0f, 1.0f, 1.0f, 1.0f};
    return OPTION_TIER_COLORS[static_cast<size_t>(tier)];
}

// The span points at constant arrays that live as long as the program, so a caller may keep it.
std::span<const OptionAttribute> OptionTable::GetAvailableOptions(EquipSlot slot) {
    switch (slot) {
        case EquipSlot::Weapon: return OPTION_WEAPON;
        case EquipSlot::Helmet: return OPTION_HELMET;
        case EquipSlot::Armor: return OPTION_ARMOR;
        case EquipSlot::Boots: return OPTION_BOOTS;
        case EquipSlot::Bracelet: return OPTION_BRACELET;
        case EquipSlot::Ring: return OPTION_RING;
    }
    // Reached when a number that is no slot was cast to EquipSlot. RollAttribute tests for this
    // empty list, and RerollRequestProblem rejects such a slot before asking for it.
    return {};
}

int OptionTable::RollTier(Random& random) {
    // A draw in [0, 100): the float draw includes its top, which is moved just under it.
    float draw = random.Float(0.0f, 100.0f);
    if (draw >= 100.0f) draw = 0.0f;
    float sum = 0.0f;
    for (size_t tier = 0; tier < OPTION_TIER_WEIGHTS.size(); ++tier) {
        // A draw of 95 passes 50.25, 72.25, 82.25 and 92.25 and stops at 97.25, which gives tier
        // 4. The comparison is strict, so a draw of exactly 50.25 belongs to tier 1, not tier 0.
        sum += OPTION_TIER_WEIGHTS[tier];
        if (sum > draw) return static_cast<int>(tier);
    }
    return 0;
}

OptionAttribute OptionTable::RollAttribute(EquipSlot slot, Random& random) {
    std::span<const OptionAttribute> list = GetAvailableOptions(slot);
    // Leaves before the draw, as an empty list has no element to index; random is not advanced on
    // this path.
    if (list.empty()) return OptionAttribute::AttackPower;
    // The index is not checked again, so the draw must stay below the list's size. The list's
    // order decides which attribute a given draw yields, so reordering a slot list changes the
    // outcome of the same random sequence.
    return list[static_cast<size_t>(random.Int(0, static_cast<int>(list.size())))];
}

} // namespace ostras
