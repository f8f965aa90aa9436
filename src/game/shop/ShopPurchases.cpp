// The purchase side of the shop: the counts per purchase key, the wallet, and the purchase itself, which the server
// settles before anything is granted here.
#include <algorithm>

#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/ui/Button.h"
#include "game/arena/ArenaManager.h"
#include "game/frame/GameTime.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/Settlement.h"
#include "game/hero/PlayerController.h"
#include "game/items/ItemManager.h"
#include "game/shop/DivineSystem.h"
#include "game/shop/ShopPanelUI.h"
#include "rules/shop/ShopSale.h"
#include "rules/shop/ShopTable.h"

namespace ostras {

// The counts.

std::string ShopPanelUI::GetPurchaseKey(const ShopItemSO& entry) const {
    // The key depends on the current time as well as the entry, so it is made anew for each use
    // and not stored with the entry.
    return PurchaseKey(entry, GameTime::Now());
}

int32_t ShopPanelUI::GetPurchaseCount(std::string_view key) const {
    // An empty key counts as never bought, and IncrementPurchaseCount ignores it too, so purchases
    // under it are not tracked.
    if (key.empty()) return 0;
    auto found = _purchaseCounts.find(key);
    return found == _purchaseCounts.end() ? 0 : found->second;
}

int32_t ShopPanelUI::GetPurchaseCountForEntry(const ShopItemSO* entry) const {
    return entry ? GetPurchaseCount(GetPurchaseKey(*entry)) : 0;
}

void ShopPanelUI::IncrementPurchaseCount(const std::string& key, int32_t units) {
    if (key.empty()) return;
    int32_t& count = _purchaseCounts[key];
    // At least one unit is counted, whatever the caller passes, and the sum is kept from
    // overflowing.
    count = SaturatingAdd(count, std::max(units, 1));
    // A free entry may just have reached its limit, so its dot has to be drawn again.
    RefreshNotifications();
    if (auto save = SaveSystem::Instance) save->RequestSync();
}

void ShopPanelUI::RecordExternalPurchase(const ShopItemSO* entry, int32_t units) {
    if (entry) IncrementPurchaseCount(GetPurchaseKey(*entry), units);
}

void ShopPanelUI::FetchPurchaseCounts(std::function<void()> onDone) {
    if (_countsFetching) {
        // The fetch in flight is not waited for: the caller draws with the counts there are.
        if (onDone) onDone();
        return;
    }
    // Set before the routine starts and cleared at its end, which keeps a single fetch running at
    // a time.
    _countsFetching = true;
    StartRoutine(FetchRoutine(std::move(onDone)));
}

Routine ShopPanelUI::FetchRoutine(std::function<void()> onDone) {
    const CirrelAuthManager* auth = CirrelAuthManager::Instance.Get();
    // Without a signed-in token no request goes out. The counts stay as they are, but the flag is
    // still cleared and onDone still runs.
    if (auth && !auth->IdToken().empty()) {
        ServerReply<PurchaseCountsResponse> reply = co_await ServerManager::Fetch<PurchaseCountsResponse>(
            {.method = HttpMethod::Get, .path = std::string(COUNTS_PATH), .label = "Purchase counts"});
        if (reply) {
            // Emptied only once a good reply is in, so a failed fetch keeps the old counts. Keys
            // the server no longer lists fall back to 0.
            _purchaseCounts.clear();
            // Keys and units come as two parallel lists, and only complete pairs are read: 5 keys
            // with 4 units give 4 counts.
            const size_t known = std::min(reply->keys.size(), reply->units.size());
            for (size_t i = 0; i < known; ++i)
                if (!reply->keys[i].empty()) _purchaseCounts.insert_or_assign(reply->keys[i], reply->units[i]);
            // The tiles were given their counts when they were made and do not follow the mirror,
            // so an open grid is built again.
            if (IsOpen()) {
                RebuildItemGrid();
                RefreshNotifications();
            }
        } else {
            log::Warning("[Shop] purchase-counts fetch failed: {}", reply.error);
        }
    }
    // Cleared before onDone, so that the callback can start another fetch.
    _countsFetching = false;
    if (onDone) onDone();
}

// The wallet.

int64_t ShopPanelUI::GetCurrencyAmount(CurrencyType currency) const {
    const PlayerController* hero = PlayerController::Instance.Get();
    if (!hero) return 0;
    switch (currency) {
        case CurrencyType::Gold: return hero->stats.gold;
        case CurrencyType::Diamond: return hero->stats.diamond;
        case CurrencyType::Crystal: return hero->stats.crystal;
        case CurrencyType::ArenaMedal: {
            const ArenaManager* arena = ArenaManager::Instance.Get();
            return arena && arena->Profile() ? arena->Profile()->arenaMedal : 0;
        }
        // Other currencies, Item among them, have no balance here and give 0. Item prices go
        // through GetItemCurrencyAmount instead, and callers have to pick between the two.
        default: return 0;
    }
}

int64_t ShopPanelUI::GetItemCurrencyAmount(std::string_view itemId) const {
    const ItemManager* items = ItemManager::Instance.Get();
    return itemId.empty() || !items ? 0 : items->GetQuantity(itemId);
}

std::string ShopPanelUI::GetCurrencyName(CurrencyType currency) {
    switch (currency) {
        case CurrencyType::Gold: return "Gold";
        case CurrencyType::Diamond: return "Diamond";
        case CurrencyType::Crystal: return "Crystal";
        case CurrencyType::ArenaMedal: return "Medal";
        default: return {};
    }
}

std::string ShopPanelUI::GetItemCurrencyName(std::string_view itemId) const {
    if (itemId.empty()) return {};
    const ItemManager* items = ItemManager::Instance.Get();
    const ItemSO* item = items ? items->GetItem(itemId) : nullptr;
    // An item that cannot be looked up is shown by its id, so the price still says what it is
    // counted in.
    return item ? item->itemName : std::string(itemId);
}

bool ShopPanelUI::CanAfford(const ShopItemSO& entry) const {
    // Tests the price of one unit; how many units the money covers is GetMaxBuyableUnits' part. A
    // free entry passes whatever its currency.
    if (entry.price <= 0) return true;
    // No Contribution balance is known here, so a priced entry in it cannot be bought through this
    // window.
    if (entry.currency == CurrencyType::Contribution) return false;
    const int64_t held = entry.currency == CurrencyType::Item ? GetItemCurrencyAmount(entry.costItemId)
                                                              : GetCurrencyAmount(entry.currency);
    return held >= entry.price;
}

int32_t ShopPanelUI::GetMaxBuyableUnits(const ShopItemSO* entry, int32_t alreadyBought) const {
    if (!entry) return 0;
    const int32_t limit = DivineSystem::EffectiveMaxPurchases(entry);
    // Widened before subtracting, and held at 0 when more was bought than the limit now allows. An
    // unlimited entry gets the cap of one request.
    const int64_t left = limit <= 0 ? BULK_UNIT_CAP : std::max<int64_t>(int64_t{limit} - alreadyBought, 0);
    int64_t affordable = BULK_UNIT_CAP;
    if (entry->price >= 1) {
        const int64_t held = entry->currency == CurrencyType::Item ? GetItemCurrencyAmount(entry->costItemId)
                                                                   : GetCurrencyAmount(entry->currency);
        // The smaller of the two bounds wins: with a limit of 10 and 4 bought, 6 are left; 500
        // held at a price of 120 pays for 4, so the answer is 4. A free entry skips this division
        // and is bound by the limit and the cap alone.
        affordable = std::min<int64_t>(std::max<int64_t>(held, 0) / entry->price, BULK_UNIT_CAP);
    }
    return static_cast<int32_t>(std::max<int64_t>(std::min(left, affordable), 0));
}

// Buying.

void ShopPanelUI::BuyItem(int32_t index, int32_t units, bool fromDetail) {
    if (_selectedTab < 0 || static_cast<size_t>(_selectedTab) >= shopTabs.size()) return;
    const std::vector<ShopItemSO>& items = shopTabs[static_cast<size_t>(_selectedTab)].items;
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
    const ShopItemSO* entry = &items[static_cast<size_t>(index)];
    // The checks are made again here because the tile or the detail may have been drawn before the
    // wallet or the counts changed.
    if (!CanAfford(*entry)) return;
    const int32_t count = GetPurchaseCountForEntry(entry);
    const int32_t limit = DivineSystem::EffectiveMaxPurchases(entry);
    if (limit > 0 && count >= limit) return;
    const int32_t most = GetMaxBuyableUnits(entry, count);
    if (most == 0) return;
    // A request for 50 units with 4 buyable is cut to 4, and one for 0 or less becomes 1.
    units = units <= 0 ? 1 : std::min(units, std::max(most, 1));
    // The routine gets its own copy of the entry, since it runs on after this call and a pointer
    // into shopTabs might not last that long.
    StartRoutine(BuyRoutine(*entry, index, units, fromDetail));
}

Routine ShopPanelUI::BuyRoutine(ShopItemSO entry, int32_t index, int32_t units, bool fromDetail) {
    units = std::max(units, 1);
    // Off while the request runs, so a second press on the detail's button cannot send the
    // purchase again.
    if (buyButton) buyButton->interactable = false;
    if (!CirrelAuthManager::Instance) {
        if (buyButton) buyButton->interactable = true;
        co_return;
    }
    // Price, quantity and package lines are totals for the whole request, not per unit: 3 units of
    // 10 pieces at 120 ask for 30 pieces at 360.
    const ShopBuyRequest request{
        .itemId = entry.itemId,
        .shopEntryId = entry.name,
        .price = TotalPrice(entry, units),
        .currency = std::string(EnumName(entry.currency)),
        .units = units,
        .costItemId = entry.costItemId,
        .quantity = SaturatingMul(int64_t{entry.quantityPerPurchase}, units),
        .maxPurchases = entry.maxPurchases,
        .refreshPeriod = std::string(EnumName(entry.refreshPeriod)),
        .packageItems = BuildPackagePayload(entry, units).value_or(std::vector<ShopBuyPackageItem>{}),
    };
    // The callback below borrows the entry by reference; it lives in this routine's frame, which
    // outlasts the awaited settlement.
    Result<std::string> body = json::Write(request);
    // The goods are granted inside the settlement, so that the save that ends it holds them.
    ServerReply<ShopBuyResponse> reply = co_await Settlement::Settle<ShopBuyResponse>(
        {.method = HttpMethod::Post,
         .path = std::string(BUY_PATH),
         .body = body ? *std::move(body) : std::string(),
         .label = "Shop buy"},
        [this, &entry, units](const ShopBuyResponse& bought) {
            // These are the balances after the price, so they are put in before the goods: applied
            // later, they would replace whatever the grant had added to the wallet.
            Settlement::ApplyBalances(*bought.gold, *bought.diamond, *bought.crystal, "Shop buy");
            if (entry.currency == CurrencyType::ArenaMedal)
                if (auto arena = ArenaManager::Instance) arena->SetMedalBalance(bought.arenaMedal);
            // An item price is the one cost taken off here; the other currencies are set from
            // balances in the reply.
            if (entry.currency == CurrencyType::Item && !entry.costItemId.empty())
                if (auto items = ItemManager::Instance) items->SpendItem(entry.costItemId, TotalPrice(entry, units));
            GrantItem(entry, units);
            // Counted after the server's answer, so a refused purchase uses up nothing of the
            // limit.
            IncrementPurchaseCount(GetPurchaseKey(entry), units);
            log::Info("[Shop] Server buy OK: {} x{}", entry.itemId, entry.quantityPerPurchase);
        });
    if (!reply)
        log::Warning("[Shop] Server buy failed: {}", reply.http.Text().empty() ? reply.error : reply.http.Text());
    // Comes before RefreshDetail, which may switch the button off again when the limit is reached
    // or the money is gone.
    if (buyButton) buyButton->interactable = true;
    RefreshCurrency();
    RebuildItemGrid();
    // A successful purchase from the detail closes it. After a failure, or a purchase from the
    // tile of the entry being shown, the detail stays and is drawn again.
    if (reply && fromDetail) {
        CloseDetail();
    } else if (_selectedItemIndex == index) {
        RefreshDetail();
    }
}

void ShopPanelUI::GrantItem(const ShopItemSO& entry, int32_t units) {
    units = std::max(units, 1);
    ItemManager* items = ItemManager::Instance.Get();
    if (IsPackage(entry)) {
        // Units are folded into one multiplier, and each line is granted once with its total: a
        // multiplier of 6 turns a line of 5 into 30. Lines without an item or a quantity are
        // passed over.
        const int64_t multiplier = PackageMultiplier(entry, units);
        for (const PackageItem& line : entry.packageItems)
            if (!line.itemId.empty() && line.quantity > 0)
                GrantSingle(items, line.itemId, SaturatingMul(multiplier, int64_t{line.quantity}));
        log::Info("[Shop] Package '{}' granted {} entries x{}", entry.itemId, entry.packageItems.size(), multiplier);
        // A package grants its lines alone; the entry's own item is not granted on top.
        return;
    }
    GrantSingle(items, entry.itemId, SaturatingMul(int64_t{units}, entry.quantityPerPurchase));
}

void ShopPanelUI::GrantSingle(ItemManager* items, const std::string& itemId, int64_t amount) {
    // Nothing to grant, or no ItemManager to take it, ends quietly here without a log line.
    if (amount <= 0 || itemId.empty() || !items) return;
    // A wallet id is no catalogue item, so a false result for one is not reported as an error.
    if (!items->GrantById(itemId, amount) && !ItemManager::IsWalletId(itemId))
        log::Error(
            "[Shop] Item '{}' is not in the ItemDatabase — granted as a generic stack. If this is equipment, "
            "add its ItemSO to the ItemDatabase asset; nothing will appear in the equipment inventory until "
            "you do.",
            itemId);
}

bool ShopPanelUI::IsPackage(const ShopItemSO& entry) {
    return IsPackageEntry(entry);
}

std::optional<std::vector<ShopBuyPackageItem>> ShopPanelUI::BuildPackagePayload(const ShopItemSO& entry,
                                                                                int32_t units) {
    std::vector<ShopBuyPackageItem> lines = PackageTotals(entry, units);
    // The empty case becomes nullopt, which BuyRoutine turns back into an empty list for the
    // request.
    if (lines.empty()) return std::nullopt;
    return lines;
}

// The save record.

ShopSaveData ShopPanelUI::ToSaveData() const {
    return {};
}

void ShopPanelUI::FromSaveData(const std::optional<ShopSaveData>&) {
    // The counts are the server's: none is known until the next fetch.
    _purchaseCounts.clear();
}

} // namespace ostras
