// The operations of the shop, summons, battle passes and membership that others call and that are not built yet.
// Each block goes when its class is built; the file goes when it is empty.
#include "game/shop/BattlePassPanelUI.h"
#include "game/shop/BattlePassSystem.h"
#include "game/shop/DivineSystem.h"
#include "game/shop/GachaSystem.h"
#include "game/shop/ShopPanelUI.h"
#include "game/shop/SigilGachaSystem.h"

namespace ostras {

// shop-ui: the window side of ShopPanelUI.
void ShopPanelUI::OpenPanel() {}
void ShopPanelUI::ClosePanel() {}
void ShopPanelUI::TogglePanel() {}
bool ShopPanelUI::IsOpen() const {
    return false;
}
void ShopPanelUI::OpenAtGachaTab() {}
void ShopPanelUI::RefreshNotifications() {}
bool ShopPanelUI::ShopUnlocked() const {
    return true;
}
bool ShopPanelUI::TabHasFreeItem(int32_t) const {
    return false;
}
bool ShopPanelUI::GachaTabHasFreeItem() const {
    return false;
}
bool ShopPanelUI::HasAnyFreeItem() const {
    return false;
}
void ShopPanelUI::OnStart() {}
void ShopPanelUI::OnDestroy() {}
void ShopPanelUI::EnsureInit() {}
void ShopPanelUI::BuildTabs() {}
void ShopPanelUI::SelectTab(int32_t) {}
void ShopPanelUI::UpdateTabHighlights(int32_t) {}
void ShopPanelUI::RebuildItemGrid() {}
void ShopPanelUI::ShowDetail(int32_t) {}
void ShopPanelUI::RefreshDetail() {}
void ShopPanelUI::CloseDetail() {}
void ShopPanelUI::OnDetailQuantityTyped(std::string_view) {}
void ShopPanelUI::RefreshDetailQuantityUI() {}
void ShopPanelUI::OnBuyPressed() {}
void ShopPanelUI::RefreshCurrency() {}
bool ShopPanelUI::IsFreeAndAvailable(const ShopItemSO*) const {
    return false;
}
const ShopItemSO* ShopPanelUI::EntryAt(int32_t) const {
    return nullptr;
}
Object* ShopPanelUI::FindDeep(Object&, std::string_view) {
    return nullptr;
}
Routine ShopPanelUI::NotificationLoop() {
    co_return;
}


// sigil
SigilGachaSaveData SigilGachaSystem::ToSaveData() const {
    return {};
}
void SigilGachaSystem::FromSaveData(const std::optional<SigilGachaSaveData>&) {}

// pass
bool BattlePassSystem::HasAnyClaimable() const {
    return false;
}
void BattlePassPanelUI::TogglePanel() {}

// divine
int32_t DivineSystem::EffectiveMaxPurchases(const ShopItemSO* item) {
    return item ? item->maxPurchases : 0;
}
void DivineSystem::ApplyStatBonuses() {}

} // namespace ostras
