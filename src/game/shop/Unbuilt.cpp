// The operations of the shop, summons, battle passes and membership that others call and that are not built yet.
// Each block goes when its class is built; the file goes when it is empty.
#include "game/shop/BattlePassPanelUI.h"
#include "game/shop/BattlePassSystem.h"
#include "game/shop/DivineSystem.h"
#include "game/shop/GachaSystem.h"
#include "game/shop/GachaTabUI.h"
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

// gacha-svc
void GachaSystem::Summon(SummonType, int32_t, ItemsDone) {}
void GachaSystem::FreeSummon(ItemsDone) {}
void GachaSystem::BulkSummon(SummonType, int32_t, GroupsDone) {}
void GachaSystem::TargetedSummon(TargetedWeaponType, int32_t, ItemsDone) {}
int32_t GachaSystem::SummonLevel() const {
    return 1;
}
int32_t GachaSystem::ExpToNextLevel() const {
    return 0;
}
int32_t GachaSystem::FreeSummonsRemaining() {
    return 0;
}
bool GachaSystem::HasFreeSummon() {
    return false;
}
int64_t GachaSystem::GetTargetedTicketCount() const {
    return 0;
}
int32_t GachaSystem::CostPerPull(SummonType) {
    return 0;
}
int64_t GachaSystem::GetCost(SummonType, int32_t) {
    return 0;
}
int32_t GachaSystem::GetTotalSummons(SummonType) const {
    return 0;
}
int32_t GachaSystem::GetBonusLevel(SummonType) const {
    return 0;
}
GachaSystem::BonusMilestone GachaSystem::GetNextMilestone(SummonType) const {
    return {};
}
int32_t GachaSystem::GetSummonsToNextBonus(SummonType) const {
    return 0;
}
double GachaSystem::GetTierProbability(int32_t, int32_t) {
    return 0.0;
}
double GachaSystem::GetSubLevelProbability(int32_t) {
    return 0.0;
}
void GachaSystem::RefreshFreeState() {}
void GachaSystem::SetFreeUsedFromServer(int32_t) {}
bool GachaSystem::ApplyPassItem(std::string_view) {
    return false;
}
void GachaSystem::SetMonthlyPassExpiry(int64_t) {}
void GachaSystem::CheckMonthlyPassExpiry() {}
GachaSaveData GachaSystem::ToSaveData() const {
    return {};
}
void GachaSystem::FromSaveData(const std::optional<GachaSaveData>&) {}
void GachaSystem::OnCreate() {}
void GachaSystem::SyncFreeDay() {}
void GachaSystem::SetSummonExpFromServer(int32_t) {}
void GachaSystem::ActivateLifetimePass() {}
void GachaSystem::ProcessMilestones(SummonType, Items&) {}
std::shared_ptr<EquipmentItem> GachaSystem::CreateBonusItem(SummonType, EquipGrade) {
    return nullptr;
}
Routine GachaSystem::FreeStateRoutine() {
    co_return;
}

// gacha-ui
void GachaTabUI::RefreshUI() {}
int32_t GachaTabUI::FreeSummonsRemaining() const {
    return 0;
}
bool GachaTabUI::HasFreeSummon() const {
    return false;
}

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
