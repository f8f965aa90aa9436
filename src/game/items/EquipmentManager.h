#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "game/items/EquipmentItem.h"
#include "rules/items/EquipmentSaveData.h"

/// The six pieces the hero wears, one a slot. The hero's stats, its weapon's look, the weapon skills, the awakening
/// rewards and the arena's snapshot of the build read the pieces here and listen for OnEquipmentChanged; each slot's
/// main stat is offered as a fraction that the hero multiplies its matching stat by, plus one. Pieces are put on
/// from the equipment inventory, which keeps the stacks: this only holds what is worn.
///
/// A saved record is read only as far as its lists go, so that a short or damaged one empties a slot, or reads a
/// missing number as 0, rather than reading past its end.
namespace ostras {

class EquipmentManager : public Component {
public:
    static inline Ref<EquipmentManager> Instance;

    /// After every Equip, Unequip and restore.
    Event<> OnEquipmentChanged;

    /// The piece in the slot; none for an empty slot or a number that is no slot.
    std::shared_ptr<EquipmentItem> GetEquipped(EquipSlot slot) const;
    bool HasEquipped(EquipSlot slot) const { return GetEquipped(slot) != nullptr; }

    /// Puts the piece into its own slot, dropping whatever was there (the stacks are not touched), then has the hero
    /// recompose its stats and saves at once. None does nothing, and neither does a piece whose slot is no slot.
    void Equip(std::shared_ptr<EquipmentItem> item);
    void Unequip(EquipSlot slot);

    /// Each slot's main stat with its reforge, as a fraction; 0 while the slot is empty.
    float WeaponATKPercent() const { return StatOf(EquipSlot::Weapon); }
    float HelmetHPPercent() const { return StatOf(EquipSlot::Helmet); }
    float ArmorDEFPercent() const { return StatOf(EquipSlot::Armor); }
    float BootsMRESPercent() const { return StatOf(EquipSlot::Boots); }
    float BraceletAPENPercent() const { return StatOf(EquipSlot::Bracelet); }
    float RingMPENPercent() const { return StatOf(EquipSlot::Ring); }

    EquipmentSaveData ToSaveData() const;
    /// Replaces every slot from the record; none changes nothing. The hero is recomposed by the restore's last
    /// phase, so no refresh or save follows.
    void FromSaveData(const std::optional<EquipmentSaveData>& data);

private:
    void OnCreate() override { Instance = this; }

    float StatOf(EquipSlot slot) const;
    /// After a piece went on or came off.
    void Changed();

    std::array<std::shared_ptr<EquipmentItem>, EQUIP_SLOT_COUNT> _equipped;
};

} // namespace ostras
