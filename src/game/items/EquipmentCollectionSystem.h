#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "rules/items/EquipGrade.h"
#include "rules/items/EquipmentTypes.h"

/// The collection rewards owning fully reforged top-grade equipment. It has 48 fixed sets, one for each slot of each
/// grade from SS1 to SSS4, and each set asks for every affinity and weapon-type variant of its slot and grade at its
/// tier's highest reforge level (40 for SS, 50 for SSS). Each completed set adds a lasting share to one hero stat:
/// the weapon's to attack, the helmet's to HP, and so on down the slots.
///
/// Nothing of it is saved. It is worked out again from the equipment inventory, whose stacks are never removed, so
/// a set once completed stays so: after every inventory change, and once the inventory has been restored from the
/// record. The hero reads the six totals when it composes its stats.
namespace ostras {

class InventoryManager;

class EquipmentCollectionSystem : public Component {
public:
    /// In the order of the totals; not the order of the slots' main stats.
    enum class BonusStat : int32_t { Attack = 0, HP = 1, Defense = 2, MagicResist = 3, ArmorPen = 4, MagicPen = 5 };
    static constexpr int BONUS_STAT_COUNT = 6;
    static constexpr int SET_COUNT = 48;

    /// One variant a set asks for.
    struct Piece {
        WeaponAffinity affinity = WeaponAffinity::Godslayer;
        WeaponType weaponType = WeaponType::Sword;
    };

    struct CollectionSet {
        /// "sss4_weapon".
        std::string id;
        EquipSlot slot = EquipSlot::Weapon;
        EquipGrade grade;
        int32_t reforgeTarget = 0;
        BonusStat stat = BonusStat::Attack;
        /// A fraction.
        float bonus = 0.0f;
        std::vector<Piece> pieces;

        /// "Attack +4%".
        std::string BonusDisplay() const;
    };

    static inline Ref<EquipmentCollectionSystem> Instance;

    /// After a recompute that completed or broke a set. Process-wide, so that a panel need not find the system.
    static Event<>& OnCollectionChanged();

    /// The 48 sets: for each grade from SSS4 down to SS1, one a slot from Weapon to Ring.
    static const std::vector<CollectionSet>& Sets();
    /// "Attack", "HP", "Defense", "Magic Resist", "Armor Pen", "Magic Pen".
    static std::string_view StatName(BonusStat stat);

    /// Whether the inventory holds that variant at the set's reforge target; false without an inventory.
    static bool IsPieceUnlocked(const CollectionSet& set, const Piece& piece);
    bool IsUnlocked(const CollectionSet* set) const;
    int CompletedCount() const { return static_cast<int>(_completed.size()); }

    /// The totals as fractions: the hero multiplies each stat by one plus its total.
    float AttackBonus() const { return Total(BonusStat::Attack); }
    float HPBonus() const { return Total(BonusStat::HP); }
    float DefenseBonus() const { return Total(BonusStat::Defense); }
    float MagicResistBonus() const { return Total(BonusStat::MagicResist); }
    float ArmorPenBonus() const { return Total(BonusStat::ArmorPen); }
    float MagicPenBonus() const { return Total(BonusStat::MagicPen); }
    float Total(BonusStat stat) const;

    /// Works the completed sets out again from the inventory; when any set was completed or broken, sums the totals
    /// anew, logs them, has the hero recompose its stats and raises OnCollectionChanged.
    void Recompute();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    Routine ConnectRoutine();

    std::set<std::string> _completed;
    std::array<float, BONUS_STAT_COUNT> _totals{};
    Ref<InventoryManager> _inventory;
    SubscriptionId _subscription = 0;
};

} // namespace ostras
