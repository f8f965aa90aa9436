#include "game/hero/HeroWeapon.h"

namespace ostras {

std::optional<HeroWeapon> HeroWeapon::Equipped() {
    // The hero fights bare-handed as a sword until the equipment joins the scene and fills the weapon slot.
    return std::nullopt;
}

} // namespace ostras
