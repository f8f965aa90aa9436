// The operations of the shop, summons, battle passes and membership that others call and that are not built yet.
// Each block goes when its class is built; the file goes when it is empty.
#include "game/shop/GachaSystem.h"
#include "game/shop/ShopPanelUI.h"
#include "game/shop/SigilGachaSystem.h"

namespace ostras {


// sigil
SigilGachaSaveData SigilGachaSystem::ToSaveData() const {
    return {};
}
void SigilGachaSystem::FromSaveData(const std::optional<SigilGachaSaveData>&) {}


} // namespace ostras
