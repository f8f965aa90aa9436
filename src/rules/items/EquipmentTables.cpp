#include "rules/items/EquipmentTables.h"

#include <algorithm>
#include <optional>

namespace ostras {
namespace {

std::array<float, ReforgeTable::MAX_LEVEL + 1> BuildReforgeMultipliers() {
    // Each step adds a share of the 9 that separate level 0 from level 50, a share that grows by a quarter every
    // five levels. The powers come by repeated multiplication and the sum in order, both in single precision.
    std::array<float, ReforgeTable::MAX_LEVEL / 5> powers{};
    float power = 1.0f;
    for (float& entry : powers) {
        entry = power;
        power *= 1.25f;
    }
    float sum = 0.0f;
    for (int j = 0; j < ReforgeTable::MAX_LEVEL; ++j) sum += powers[static_cast<size_t>(j / 5)];
    const float share = 9.0f / sum;

    std::array<float, ReforgeTable::MAX_LEVEL + 1> multipliers{};
    multipliers[0] = 1.0f;
    for (int j = 0; j < ReforgeTable::MAX_LEVEL; ++j) {
        const auto at = static_cast<size_t>(j);
        multipliers[at + 1] = multipliers[at] + share * powers[static_cast<size_t>(j / 5)];
    }
    multipliers[ReforgeTable::MAX_LEVEL] = 10.0f;
    return multipliers;
}

/// The grade's row, or nothing for an index outside the tables.
std::optional<size_t> GradeRow(EquipGrade grade) {
    const int index = grade.Index();
    if (index < 0 || index > EquipGrade::MAX_INDEX) return std::nullopt;
    return static_cast<size_t>(index);
}

} // namespace

float EquipmentTable::GetBaseStat(EquipSlot slot, EquipGrade grade) {
    const std::optional<size_t> row = GradeRow(grade);
    if (!row) return 0.0f;
    switch (slot) {
        case EquipSlot::Weapon: return WEAPON_ATK_PERCENT[*row];
        case EquipSlot::Helmet: return HELMET_HP_PERCENT[*row];
        case EquipSlot::Armor:
        case EquipSlot::Boots: return ARMOR_DEF_PERCENT[*row];
        case EquipSlot::Bracelet:
        case EquipSlot::Ring: return BRACELET_APEN_PERCENT[*row];
    }
    return 0.0f;
}

int EquipmentTable::GetMaxReforgeLevel(EquipGrade grade) {
    const std::optional<size_t> row = GradeRow(grade);
    return row ? REFORGE_CAPS[*row] : REFORGE_CAPS.back();
}

std::string_view EquipmentTable::GetStatName(EquipSlot slot) {
    switch (slot) {
        case EquipSlot::Weapon: return "Attack";
        case EquipSlot::Helmet: return "HP";
        case EquipSlot::Armor: return "Defense";
        case EquipSlot::Boots: return "Magic Resist";
        case EquipSlot::Bracelet: return "Armor Pen";
        case EquipSlot::Ring: return "Magic Pen";
    }
    return "";
}

const std::array<float, ReforgeTable::MAX_LEVEL + 1>& ReforgeTable::Multipliers() {
    static const std::array<float, MAX_LEVEL + 1> multipliers = BuildReforgeMultipliers();
    return multipliers;
}

float ReforgeTable::GetStatMultiplier(int level) {
    if (level <= 0) return 1.0f;
    return Multipliers()[static_cast<size_t>(std::min(level, MAX_LEVEL))];
}

int64_t ReforgeTable::GetMaterialCost(int level) {
    if (level < 0) return 0;
    // One price a band of five levels.
    static constexpr std::array<int64_t, 9> BAND_COSTS{25, 75, 250, 750, 2500, 7500, 25000, 50000, 100000};
    const auto band = static_cast<size_t>(level / 5);
    return band < BAND_COSTS.size() ? BAND_COSTS[band] : 200000;
}

float ReforgeTable::GetBaseRate(int level) {
    if (level < 0) return 100.0f;
    if (level >= MAX_LEVEL) return 2.0f;
    // The chance by the step inside the band of five.
    static constexpr std::array<float, 5> FIRST_BANDS{100.0f, 100.0f, 100.0f, 100.0f, 100.0f};
    static constexpr std::array<float, 5> SECOND_BAND{100.0f, 90.0f, 80.0f, 70.0f, 60.0f};
    static constexpr std::array<float, 5> MIDDLE_BANDS{100.0f, 80.0f, 60.0f, 40.0f, 20.0f};
    static constexpr std::array<float, 5> NINTH_BAND{50.0f, 40.0f, 30.0f, 20.0f, 10.0f};
    static constexpr std::array<float, 5> LAST_BAND{10.0f, 8.0f, 6.0f, 4.0f, 2.0f};
    const auto step = static_cast<size_t>(level % 5);
    if (level < 5) return FIRST_BANDS[step];
    if (level < 10) return SECOND_BAND[step];
    if (level < 40) return MIDDLE_BANDS[step];
    if (level < 45) return NINTH_BAND[step];
    return LAST_BAND[step];
}

float ReforgeTable::GetActualRate(int level, int fails) {
    const float base = GetBaseRate(level);
    const float rate = base + base * 0.1f * static_cast<float>(fails);
    // A count read from a damaged record may be negative; a chance stays within 0..100.
    return std::clamp(rate, 0.0f, 100.0f);
}

} // namespace ostras
