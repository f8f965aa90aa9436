/*
 * Holds the attribute levels and unspent points, prices levels from one fixed table and turns them
 * into stat bonuses. Upgrade and ResetAll change the numbers, refresh the hero and then raise
 * OnAttributeChanged, so listeners run after the refresh. GrantPoints and FromSaveData do neither,
 * so their callers see to any refresh. One index serves definitions, levels and saved data alike.
 */
#include "game/progression/AttributeSystem.h"

#include <algorithm>

#include "base/Numbers.h"
#include "game/hero/PlayerController.h"
#include "game/liveops/TutorialQuestManager.h"

namespace ostras {
namespace {

std::vector<int> BuildDisplayOrder(const std::array<AttributeDef, AttributeSystem::COUNT>& definitions) {
    std::vector<int> order;
    for (int i = 0; i < AttributeSystem::COUNT; ++i)
        if (!definitions[static_cast<size_t>(i)].retired) order.push_back(i);
    // Cheapest first; an entry moves only past strictly dearer ones, so equal costs keep the table's order.
    for (size_t i = 1; i < order.size(); ++i) {
        const int index = order[i];
        const int cost = definitions[static_cast<size_t>(index)].cost;
        size_t j = i;
        // Shifts dearer entries right until the held one fits: costs 3, 1, 3 at indices 0, 1, 2
        // give the order 1, 0, 2.
        while (j > 0 && definitions[static_cast<size_t>(order[j - 1])].cost > cost) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = index;
    }
    return order;
}

} // namespace

const std::array<AttributeDef, AttributeSystem::COUNT>& AttributeSystem::Definitions() {
    // Saved levels are matched by position, so moving or removing an entry would hand its levels
    // to another attribute. At level 200, "attack" reaches 0.0075 × 200 = 1.5, or +150%.
    static const std::array<AttributeDef, COUNT> definitions{{
        {"crit_chance", "Crit Chance", 0.00075f, 1, true, false},
        {"atk_speed", "Attack Speed", 0.0015f, 1, true, false},
        {"move_speed", "Movement Speed", 0.0045f, 1, true, false},
        {"armor_pen", "Armor Penetration", 0.008f, 2, true, false},
        {"magic_pen", "Magic Penetration", 0.008f, 2, true, false},
        {"defense", "Defense", 0.009f, 2, true, false},
        {"magic_resist", "Magic Resist", 0.009f, 2, true, false},
        {"crit_damage", "Crit Damage", 0.0025f, 3, true, false},
        // Retired: old saves may still hold levels here, which a reset refunds.
        {"physic_damage", "Physic Damage", 0.0f, 3, true, true},
        {"magic_damage", "Magic Damage", 0.0f, 3, true, true},
        {"attack", "Attack", 0.0075f, 3, true, false},
        {"hp", "HP", 0.01f, 3, true, false},
    }};
    return definitions;
}

const std::vector<int>& AttributeSystem::DisplayOrder() {
    // Sorted once, on first use; this holds because the definitions are constant.
    static const std::vector<int> order = BuildDisplayOrder(Definitions());
    return order;
}

void AttributeSystem::OnCreate() {
    Instance = this;
}

int AttributeSystem::GetLevel(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= _levels.size()) return 0;
    return _levels[static_cast<size_t>(i)];
}

float AttributeSystem::GetBonus(int i) const {
    if (i < 0 || i >= COUNT) return 0.0f;
    return Definitions()[static_cast<size_t>(i)].valuePerLevel * static_cast<float>(GetLevel(i));
}

// Ids are compared in table order, and a retired id gives 0 at any level because its value per
// level is 0.
float AttributeSystem::GetBonusById(std::string_view id) const {
    const auto& definitions = Definitions();
    for (int i = 0; i < COUNT; ++i)
        if (definitions[static_cast<size_t>(i)].id == id) return GetBonus(i);
    return 0.0f;
}

int AttributeSystem::TotalSpentPoints() const {
    // Summed in 64 bits because loaded levels are not limited to 200: a level of 1,000,000,000 at
    // cost 3 already exceeds a 32-bit int.
    int64_t total = 0;
    for (int i = 0; i < COUNT; ++i)
        total += static_cast<int64_t>(GetLevel(i)) * Definitions()[static_cast<size_t>(i)].cost;
    return static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

void AttributeSystem::GrantPoints(int pts) {
    _availablePoints = SaturatingAdd(_availablePoints, pts);
}

bool AttributeSystem::CanUpgrade(int i) const {
    if (i < 0 || i >= COUNT) return false;
    return GetLevel(i) < MAX_ATTR_LEVEL && _availablePoints >= Definitions()[static_cast<size_t>(i)].cost;
}

bool AttributeSystem::Upgrade(int i) {
    // Passing this check means the index is valid for both lines below and the points cannot fall
    // below zero.
    if (!CanUpgrade(i)) return false;
    _availablePoints -= Definitions()[static_cast<size_t>(i)].cost;
    ++_levels[static_cast<size_t>(i)];
    RefreshPlayer();
    OnAttributeChanged.Raise();
    // Reached only after a level was bought, so refused attempts do not count for the tutorial.
    if (auto tutorial = TutorialQuestManager::Instance) tutorial->ReportEvent(TutorialEvent::AttributeLevelUp, 1);
    return true;
}

void AttributeSystem::RefreshPlayer() {
    if (auto hero = PlayerController::Instance) hero->RefreshBonusStats();
}

void AttributeSystem::ResetAll() {
    // The refund must come before the levels are cleared, since TotalSpentPoints reads them. Ten
    // levels at cost 3 and four at cost 2 give back 38 points.
    _availablePoints = SaturatingAdd(_availablePoints, TotalSpentPoints());
    std::fill(_levels.begin(), _levels.end(), 0);
    RefreshPlayer();
    OnAttributeChanged.Raise();
}

AttributeSaveData AttributeSystem::ToSaveData() const {
    return {.availablePoints = _availablePoints, .levels = _levels};
}

void AttributeSystem::FromSaveData(const AttributeSaveData* data) {
    // Cleared before the null check, so loading without data still drops the old levels.
    _levels.assign(COUNT, 0);
    if (!data) return;
    _availablePoints = data->availablePoints;
    // The shorter length decides: a record of ten levels fills indices 0 to 9 and leaves 10 and 11
    // at zero, while surplus entries are ignored.
    const size_t count = std::min(data->levels.size(), _levels.size());
    std::copy_n(data->levels.begin(), count, _levels.begin());
}

} // namespace ostras
