#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

/// Attribute points: the hero earns one unspent point a level gained and spends them on twelve fixed attributes,
/// each raising one stat by a fixed fraction a level up to level 200. Two of the twelve are retired: they keep
/// their place for old saves, have no row and no effect, and a reset still refunds them. The system holds only
/// levels and points; the hero's stat composition reads its bonus getters. A reset is free.
namespace ostras {

/// One attribute as the game defines it.
struct AttributeDef {
    /// The stable key, also the one the bonus getters ask for.
    std::string id;
    std::string displayName;
    /// A fraction a level (0.01 is 1 %).
    float valuePerLevel = 0.0f;
    /// Points a level.
    int32_t cost = 1;
    bool isPercent = true;
    /// Kept for old saves: no row, no effect.
    bool retired = false;
};

/// Between the save record's flat `attributePoints` and `attributeLevels` and the system.
struct AttributeSaveData {
    int32_t availablePoints = 0;
    std::vector<int32_t> levels;
};

class AttributeSystem : public Component {
public:
    static constexpr int MAX_ATTR_LEVEL = 200;
    static constexpr int COUNT = 12;

    /// The last one created.
    static inline Ref<AttributeSystem> Instance;

    /// After an upgrade and after a reset.
    Event<> OnAttributeChanged;

    /// The twelve definitions; the index is the place in the levels and in the saved `attributeLevels`.
    static const std::array<AttributeDef, COUNT>& Definitions();
    /// The indices of the attributes in use, cheapest first and in table order within a cost.
    static const std::vector<int>& DisplayOrder();

    int AvailablePoints() const { return _availablePoints; }
    /// 0 outside the table.
    int GetLevel(int i) const;
    /// The definition's value a level × its level; 0 outside the table.
    float GetBonus(int i) const;
    /// The bonus of the first definition with this id; 0 for an unknown one.
    float GetBonusById(std::string_view id) const;
    /// Every level × its cost, retired attributes included.
    int TotalSpentPoints() const;

    float CritChanceFlat() const { return GetBonusById("crit_chance"); }
    float CritDamageFlat() const { return GetBonusById("crit_damage"); }
    float AttackMult() const { return GetBonusById("attack"); }
    float HPMult() const { return GetBonusById("hp"); }
    float DefenseMult() const { return GetBonusById("defense"); }
    float MagicResistMult() const { return GetBonusById("magic_resist"); }
    float ArmorPenMult() const { return GetBonusById("armor_pen"); }
    float MagicPenMult() const { return GetBonusById("magic_pen"); }
    float AtkSpeedMult() const { return GetBonusById("atk_speed"); }
    float MoveSpeedMult() const { return GetBonusById("move_speed"); }
    /// Retired: always 0.
    float PhysicDmgMult() const { return GetBonusById("physic_damage"); }
    float MagicDmgMult() const { return GetBonusById("magic_damage"); }

    void GrantPoints(int pts);
    /// In the table, below level 200, and enough points for its cost.
    bool CanUpgrade(int i) const;
    /// One level for points; the caller saves. False, and nothing changed, when refused.
    bool Upgrade(int i);
    /// Asks the hero to recompose its stats.
    static void RefreshPlayer();
    /// Refunds every spent point and sets every level to 0.
    void ResetAll();
    /// The hero's composition tracks the flat additions itself, so there is nothing to forget here.
    void ResetTracking() {}

    AttributeSaveData ToSaveData() const;
    /// Levels start from zero; without data the unspent points keep their value.
    void FromSaveData(const AttributeSaveData* data);

private:
    void OnCreate() override;

    int _availablePoints = 0;
    std::vector<int32_t> _levels = std::vector<int32_t>(COUNT, 0);
};

} // namespace ostras
