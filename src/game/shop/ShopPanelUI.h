#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/items/ShopAssets.h"
#include "rules/shop/ShopRecords.h"
#include "rules/shop/ShopSaveData.h"

/// The shop of the play scene: a window of tabs of entries, with a last tab that hosts the summons, a detail with a
/// quantity, the wallet, and red dots where something is free; and behind it the purchases themselves. Every
/// purchase is settled by the game server, which answers with the wallet's balances after the price; only then are
/// the goods granted here and the purchase counted. The counts per entry and period are the server's, mirrored
/// here and never saved. The component lives in the play scene while its window is hidden, since the guild shop and
/// the membership ladder count their purchases through it. There is no class-wide instance: whoever needs it looks
/// it up in the scene.
namespace ostras {

class Button;
class GachaTabUI;
class Image;
class InputField;
class ItemManager;
class Object;
class ShopSlotUI;
class Text;

class ShopPanelUI : public Component {
public:
    using ShopBuyRequest = ostras::ShopBuyRequest;
    using ShopBuyResponse = ostras::ShopBuyResponse;
    using PurchaseCountsResponse = ostras::PurchaseCountsResponse;

    /// The most units one request buys.
    static constexpr int32_t BULK_UNIT_CAP = 999;
    /// The tab index of the summon tab.
    static constexpr int32_t GACHA_TAB_INDEX = -99;
    static constexpr std::string_view BUY_PATH = "/shop/buy";
    static constexpr std::string_view COUNTS_PATH = "/shop/purchase-counts";
    /// The red dots are drawn again this long after the start, and then at every interval.
    static constexpr double NOTIFY_FIRST_SECONDS = 5.0;
    static constexpr double NOTIFY_INTERVAL_SECONDS = 30.0;

    // The window.
    Ref<Object> shopPanel;
    Ref<Button> backButton;
    Ref<Button> closeButton2;
    /// The grid's area, hidden while the summon tab shows.
    Ref<Object> shopContentArea;
    Ref<Object> itemGridParent;
    /// Makes one tile under the grid, with its ShopSlotUI.
    std::function<ShopSlotUI&(Object& grid)> slotTemplate;
    // The wallet.
    Ref<Text> goldText;
    Ref<Text> diamondText;
    Ref<Text> crystalText;
    Ref<Text> itemCurrencyText;
    std::string topBarItemCurrencyId = "divine_ticket";
    Ref<Text> arenaMedalText;
    // The play screen's way in.
    Ref<Object> shopButtonRoot;
    Ref<Object> shopButtonDot;
    // The tabs.
    Ref<Object> tabButtonParent;
    /// Makes one tab button under the parent: a button with a first text, an "Icon" image, a "Highlight" mark and
    /// the dot and lock objects named below, at any depth.
    std::function<Object&(Object& parent)> tabButtonTemplate;
    std::vector<ShopTabSO> shopTabs;
    Ref<GachaTabUI> gachaTab;
    /// What holds the summon panel's layout inside the window, shown only while the summon tab is chosen.
    Ref<Object> gachaTabArea;
    /// The picture of the summon tab's button.
    std::string summonTabIcon;
    std::string tabDotObjectName = "NotiDot";
    std::string tabLockedObjectName = "LockedOverlay";
    // The detail.
    Ref<Object> detailPanel;
    Ref<Image> detailIcon;
    Ref<Text> detailName;
    Ref<Text> detailDescription;
    Ref<Text> detailPrice;
    Ref<Text> detailQuantity;
    Ref<Button> buyButton;
    Ref<Text> buyButtonText;
    Ref<Button> detailCloseButton;
    Ref<Object> detailQuantityGroup;
    Ref<Button> detailMinusButton;
    Ref<Button> detailPlusButton;
    Ref<InputField> detailQuantityInput;
    Ref<Text> detailMaxQuantityText;
    Ref<Text> detailTotalQuantityText;

    // The window.
    void OpenPanel();
    void ClosePanel();
    void TogglePanel();
    bool IsOpen() const;
    /// Opens the shop at its summon tab, which is reachable while the shop's own tabs are still locked.
    void OpenAtGachaTab();
    /// Draws the locks and the red dots again.
    void RefreshNotifications();
    /// Whether the tutorial has opened the shop; true without a tutorial.
    bool ShopUnlocked() const;
    bool TabHasFreeItem(int32_t tabIndex) const;
    bool GachaTabHasFreeItem() const;
    bool HasAnyFreeItem() const;

    // The purchase counts, which the guild shop and the membership ladder use too.
    std::string GetPurchaseKey(const ShopItemSO& entry) const;
    int32_t GetPurchaseCount(std::string_view key) const;
    /// 0 for no entry.
    int32_t GetPurchaseCountForEntry(const ShopItemSO* entry) const;
    void IncrementPurchaseCount(const std::string& key, int32_t units);
    /// Counts a purchase settled elsewhere.
    void RecordExternalPurchase(const ShopItemSO* entry, int32_t units);
    /// Replaces the mirror with the server's counts; `onDone`, which may be empty, runs at the end, or at once while
    /// a fetch is already running.
    void FetchPurchaseCounts(std::function<void()> onDone = {});

    // The wallet.
    int64_t GetCurrencyAmount(CurrencyType currency) const;
    int64_t GetItemCurrencyAmount(std::string_view itemId) const;
    static std::string GetCurrencyName(CurrencyType currency);
    std::string GetItemCurrencyName(std::string_view itemId) const;
    bool CanAfford(const ShopItemSO& entry) const;
    int32_t GetMaxBuyableUnits(const ShopItemSO* entry, int32_t alreadyBought) const;

    // Buying.
    /// Buys `units` of the selected tab's entry `index`; from a tile with `fromDetail` false.
    void BuyItem(int32_t index, int32_t units, bool fromDetail);
    void GrantItem(const ShopItemSO& entry, int32_t units);
    static void GrantSingle(ItemManager* items, const std::string& itemId, int64_t amount);
    static bool IsPackage(const ShopItemSO& entry);
    /// The request's package lines, each the total for all units; none unless the entry is a package with a line
    /// to send.
    static std::optional<std::vector<ShopBuyPackageItem>> BuildPackagePayload(const ShopItemSO& entry, int32_t units);

    // The save record, whose counts are always empty.
    ShopSaveData ToSaveData() const;
    void FromSaveData(const std::optional<ShopSaveData>& data);

private:
    void OnStart() override;
    void Update() override;
    void OnDestroy() override;

    // The window.
    void EnsureInit();
    void BuildTabs();
    void SelectTab(int32_t index);
    void UpdateTabHighlights(int32_t index);
    void RebuildItemGrid();
    void ShowDetail(int32_t index);
    void RefreshDetail();
    void CloseDetail();
    void OnDetailQuantityTyped(std::string_view text);
    void RefreshDetailQuantityUI();
    void OnBuyPressed();
    void RefreshCurrency();
    bool IsFreeAndAvailable(const ShopItemSO* entry) const;
    /// The selected tab's entry at `index`; null for none.
    const ShopItemSO* EntryAt(int32_t index) const;
    /// What the entry's price is counted in, for the detail.
    std::string DetailCurrencyName(const ShopItemSO& entry) const;
    /// The first object under `root`, inactive ones included, named `name`; null for an empty name.
    static Object* FindDeep(Object& root, std::string_view name);
    Routine NotificationLoop();

    // The purchases.
    Routine BuyRoutine(ShopItemSO entry, int32_t index, int32_t units, bool fromDetail);
    Routine FetchRoutine(std::function<void()> onDone);

    std::map<std::string, int32_t, std::less<>> _purchaseCounts;
    bool _countsFetching = false;

    int32_t _selectedTab = 0;
    int32_t _selectedItemIndex = -1;
    int32_t _detailUnits = 1;
    int32_t _detailMaxUnits = 1;
    std::vector<Ref<Object>> _spawnedTabButtons;
    std::vector<Ref<Object>> _tabDots;
    std::vector<Ref<Object>> _tabLocks;
    Ref<Object> _gachaTabDot;
    std::vector<Ref<Object>> _spawnedSlots;
    bool _initialized = false;
    RoutineHandle _notifications;
};

} // namespace ostras
