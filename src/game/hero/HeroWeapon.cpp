#include "game/hero/HeroWeapon.h"

#include "game/items/EquipmentManager.h"

namespace ostras {

std::optional<HeroWeapon> HeroWeapon::Equipped() {
    // Without equipment, or with the weapon slot empty, the hero fights bare-handed as a sword.
    const auto equipment = EquipmentManager::Instance;
    if (!equipment) return std::nullopt;
    const std::shared_ptr<EquipmentItem> weapon = equipment->GetEquipped(EquipSlot::Weapon);
    if (!weapon) return std::nullopt;
    return HeroWeapon{.type = weapon->weaponType, .affinity = weapon->affinity};
}

} // namespace ostras
