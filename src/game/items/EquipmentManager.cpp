/*
 * Holds one worn piece for each slot and turns it into stats and save data. Equip and Unequip
 * share one path that raises the change event, refreshes the hero and saves, while a restore from
 * a record only raises the event. Slots are checked before they index the array, and an empty slot
 * holds null.
 */
#include "game/items/EquipmentManager.h"

#include <vector>

#include "base/Log.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"

namespace ostras {
namespace {

/// The entry of a saved list, or 0 past its end.
template <class T>
T EntryOr0(const std::vector<T>& list, size_t index) {
    return index < list.size() ? list[index] : T{};
}

} // namespace

std::shared_ptr<EquipmentItem> EquipmentManager::GetEquipped(EquipSlot slot) const {
    if (!IsValidSlot(slot)) return nullptr;
    return _equipped[static_cast<size_t>(slot)];
}

void EquipmentManager::Equip(std::shared_ptr<EquipmentItem> item) {
    if (!item) return;
    if (!IsValidSlot(item->slot)) {
        log::Error("[Equipment] {} has no slot {} to go in", item->DisplayName(), static_cast<int>(item->slot));
        return;
    }
    // Read before the move below, which leaves the pointer null.
    const EquipSlot slot = item->slot;
    _equipped[static_cast<size_t>(slot)] = std::move(item);
    Changed();
}

void EquipmentManager::Unequip(EquipSlot slot) {
    if (!IsValidSlot(slot)) return;
    _equipped[static_cast<size_t>(slot)] = nullptr;
    Changed();
}

void EquipmentManager::Changed() {
    // Listeners run before the hero recomposes, so during this event the pieces are new but the
    // hero's stats are still the old ones.
    OnEquipmentChanged.Raise();
    // The hero wears the change at once, and the record keeps it; with no hero there is nothing to recompose.
    auto hero = PlayerController::Instance;
    if (!hero) return;
    hero->RefreshBonusStats();
    if (auto saves = SaveSystem::Instance) saves->SaveAndSync();
}

float EquipmentManager::StatOf(EquipSlot slot) const {
    const std::shared_ptr<EquipmentItem> piece = GetEquipped(slot);
    return piece ? piece->EffectiveStat() : 0.0f;
}

EquipmentSaveData EquipmentManager::ToSaveData() const {
    // The lists are written by index and never grown here, so a default record must already have
    // an entry for each slot.
    EquipmentSaveData data;
    for (size_t s = 0; s < _equipped.size(); ++s) {
        const std::shared_ptr<EquipmentItem>& piece = _equipped[s];
        // An empty slot keeps the record's default entries.
        if (!piece) continue;
        data.hasItem[s] = true;
        data.gradeIndex[s] = piece->grade.Index();
        data.enhanceLevel[s] = piece->enhanceLevel;
        data.affinity[s] = piece->affinity;
        data.weaponType[s] = piece->weaponType;
    }
    return data;
}

void EquipmentManager::FromSaveData(const std::optional<EquipmentSaveData>& data) {
    if (!data) return;
    for (size_t s = 0; s < _equipped.size(); ++s) {
        // Records from before affinities and weapon types were kept have shorter lists; any list may be short.
        if (!EntryOr0(data->hasItem, s)) {
            _equipped[s] = nullptr;
            continue;
        }
        auto piece =
            EquipmentItem::Create(static_cast<EquipSlot>(s), EquipGrade::FromIndex(EntryOr0(data->gradeIndex, s)),
                                  EntryOr0(data->affinity, s), EntryOr0(data->weaponType, s));
        // Set after Create, which leaves the level at 0.
        piece->enhanceLevel = EntryOr0(data->enhanceLevel, s);
        _equipped[s] = std::move(piece);
    }
    // Raised once after the whole loop, so no listener sees a half-restored build.
    OnEquipmentChanged.Raise();
}

} // namespace ostras
