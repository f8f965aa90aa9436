// The operations of the shop, summons, battle passes and membership that others call and that are not built yet.
// Each block goes when its class is built; the file goes when it is empty.
#include "game/shop/DivineSystem.h"
#include "game/shop/GachaSystem.h"
#include "game/shop/ShopPanelUI.h"

namespace ostras {

// divine
int32_t DivineSystem::EffectiveMaxPurchases(const ShopItemSO* item) {
    return item ? item->maxPurchases : 0;
}
void DivineSystem::ApplyStatBonuses() {}

} // namespace ostras
