/*
 * Drives the shop window: opening it builds the tab buttons, selecting a tab builds its tiles, and
 * a tile leads to the detail or straight to BuyItem. The selected tab and entry are kept as
 * indices into shopTabs and looked up again at each use, with -1 for no entry. Prices, limits and
 * counts are read anew on every redraw, so after a change the matching refresh method has to run.
 * Red dots and locks are redrawn by RefreshNotifications on events, on a timer and after counted
 * purchases. EnsureInit binds the buttons and must have run before the window is used.
 */
#include "game/shop/ShopPanelUI.h"

#include <algorithm>
#include <charconv>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/arena/ArenaManager.h"
#include "game/frame/NumberFormatter.h"
#include "game/hero/PlayerController.h"
#include "game/items/ItemManager.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/shop/DivineSystem.h"
#include "game/shop/GachaSystem.h"
#include "game/shop/GachaTabUI.h"
#include "game/shop/ShopSlotUI.h"

namespace ostras {
namespace {

constexpr std::string_view SHOP_SUMMON_TAB_NAME = "Equipments";
/// Shown for the medals until the arena's profile is loaded.
constexpr std::string_view SHOP_NO_MEDALS = "—";

/// The units a typed text asks for: the whole text as a number, 1 when it is none, within [1, most].
int32_t ShopTypedUnits(std::string_view text, int32_t most) {
    // Both checks are needed: "" and "abc" fail to parse, while "12x" parses as 12 but stops
    // before the end. All three give 1, as does a number too large for 64 bits.
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) value = 1;
    // With most at 20, "5000" becomes 20 and "-3" becomes 1. A most of 0 is raised to 1, because
    // clamp requires its upper bound not to lie below the lower one.
    return static_cast<int32_t>(std::clamp<int64_t>(value, 1, std::max(most, 1)));
}

} // namespace

// The window.

void ShopPanelUI::OnStart() {
    EnsureInit();
    RefreshNotifications();
    _notifications = StartRoutine(NotificationLoop());
    if (TutorialQuestManager* tutorial = TutorialQuestManager::Instance.Get())
        tutorial->OnTutorialStateChanged.Subscribe(this, [this] { RefreshNotifications(); });
    if (GachaSystem* gacha = GachaSystem::Instance.Get())
        gacha->OnFreeSummonsChanged.Subscribe(this, [this] { RefreshNotifications(); });
}

void ShopPanelUI::Update() {
    // The wallet changes under the open window: a summon in its last tab spends diamonds, and the hero earns gold
    // meanwhile. A text that did not change stays as it is.
    if (IsOpen()) RefreshCurrency();
}

void ShopPanelUI::OnDestroy() {
    if (TutorialQuestManager* tutorial = TutorialQuestManager::Instance.Get())
        tutorial->OnTutorialStateChanged.UnsubscribeAll(*this);
    if (GachaSystem* gacha = GachaSystem::Instance.Get()) gacha->OnFreeSummonsChanged.UnsubscribeAll(*this);
}

// A free entry can come back when its period turns, which raises no event here, so the dots are
// also redrawn on a timer. The waits count real seconds.
Routine ShopPanelUI::NotificationLoop() {
    co_await WaitRealSeconds(NOTIFY_FIRST_SECONDS);
    while (true) {
        RefreshNotifications();
        co_await WaitRealSeconds(NOTIFY_INTERVAL_SECONDS);
    }
}

void ShopPanelUI::EnsureInit() {
    // OnStart, OpenPanel and RefreshNotifications all come through here, in whatever order they
    // happen. The flag keeps each button at one subscription; a second one would make a single
    // press act twice.
    if (_initialized) return;
    _initialized = true;
    FetchPurchaseCounts();
    if (backButton) backButton->OnClick.Subscribe(this, [this] { ClosePanel(); });
    if (closeButton2) closeButton2->OnClick.Subscribe(this, [this] { ClosePanel(); });
    if (buyButton) buyButton->OnClick.Subscribe(this, [this] { OnBuyPressed(); });
    if (detailCloseButton) detailCloseButton->OnClick.Subscribe(this, [this] { CloseDetail(); });
    // Shared by plus and minus. It stops at the ends: with a maximum of 4, plus at 4 stays at 4
    // and minus at 1 stays at 1.
    const auto step = [this](int32_t by) {
        _detailUnits = std::clamp(_detailUnits + by, 1, std::max(_detailMaxUnits, 1));
        RefreshDetailQuantityUI();
    };
    if (detailMinusButton) detailMinusButton->OnClick.Subscribe(this, [step] { step(-1); });
    if (detailPlusButton) detailPlusButton->OnClick.Subscribe(this, [step] { step(1); });
    if (detailQuantityInput) {
        detailQuantityInput->contentType = InputField::ContentType::Integer;
        detailQuantityInput->OnEndEdit.Subscribe(this,
                                                 [this](const std::string& text) { OnDetailQuantityTyped(text); });
    }
}

void ShopPanelUI::OpenPanel() {
    if (!Owner().ActiveSelf()) Owner().SetActive(true);
    // The window may be opened before OnStart has run, so the handlers are bound here as well.
    EnsureInit();
    // Asks for fresh counts at each opening. If the fetch that EnsureInit started is still
    // running, this call adds no second one.
    FetchPurchaseCounts();
    // The medals are the arena profile's: load one when none is held, and show it once it came.
    if (auto arena = ArenaManager::Instance; arena && !arena->Profile())
        arena->LoadProfile([panel = Ref<ShopPanelUI>(this)] {
            // The reply may come after the panel is gone, hence the Ref that is tested before use.
            if (panel) panel->RefreshCurrency();
        });
    SetShown(shopPanel, true);
    // The order matters: SelectTab lights one of the buttons made here, and RefreshNotifications
    // sets the dots and locks that BuildTabs collects. Redrawn any earlier, the new buttons would
    // miss their state.
    BuildTabs();
    SelectTab(ShopUnlocked() ? 0 : GACHA_TAB_INDEX);
    RefreshCurrency();
    RefreshNotifications();
    CloseDetail();
}

void ShopPanelUI::ClosePanel() {
    // Hides the window's object and nothing else: the counts, the selected tab and a purchase
    // under way are left alone.
    SetShown(shopPanel, false);
}

void ShopPanelUI::TogglePanel() {
    if (IsOpen()) {
        ClosePanel();
    } else {
        OpenPanel();
    }
}

bool ShopPanelUI::IsOpen() const {
    // Asks for the state in the hierarchy, so a window switched on under a hidden parent counts as
    // closed.
    return shopPanel && shopPanel->ActiveInHierarchy();
}

void ShopPanelUI::OpenAtGachaTab() {
    OpenPanel();
    // Must follow OpenPanel, which selects the first shop tab itself when the shop is unlocked.
    SelectTab(GACHA_TAB_INDEX);
}

bool ShopPanelUI::ShopUnlocked() const {
    const TutorialQuestManager* tutorial = TutorialQuestManager::Instance.Get();
    return !tutorial || tutorial->IsFeatureUnlocked(TutorialFeature::Shop);
}

void ShopPanelUI::BuildTabs() {
    for (const Ref<Object>& button : _spawnedTabButtons)
        if (button) Destroy(*button);
    // The lists are cleared together because they run in parallel: button, dot and lock k belong
    // to shopTabs[k]. The summon button comes last and has no entry in the dot and lock lists.
    _spawnedTabButtons.clear();
    _tabDots.clear();
    _tabLocks.clear();
    _gachaTabDot = {};
    if (!tabButtonTemplate || !tabButtonParent) return;

    // Makes one button, names it after its label and binds it to the index it selects, which for
    // the summon tab is GACHA_TAB_INDEX and not its place in the row.
    const auto makeButton = [this](std::string_view label, int32_t index) -> Object& {
        Object& object = tabButtonTemplate(*tabButtonParent);
        object.SetActive(true);
        // Scripts and look-ups find a tab by its name without spaces: "GoldShopTab".
        object.name.clear();
        for (const char c : label)
            if (c != ' ') object.name += c;
        object.name += "Tab";
        if (Text* words = object.GetInChildren<Text>(true)) words->SetText(label);
        if (Button* button = object.GetInChildren<Button>(true))
            button->OnClick.Subscribe(this, [this, index] { SelectTab(index); });
        _spawnedTabButtons.emplace_back(&object);
        return object;
    };
    for (int32_t i = 0; i < static_cast<int32_t>(shopTabs.size()); ++i) {
        const ShopTabSO& tab = shopTabs[i];
        Object& object = makeButton(tab.tabName, i);
        if (Object* icon = FindDeep(object, "Icon"); icon && !tab.tabIcon.empty())
            if (Image* picture = icon->Get<Image>()) picture->SetIcon(tab.tabIcon);
        // A missing dot or lock is stored as null instead of being skipped, so that the later tabs
        // keep their index.
        _tabDots.emplace_back(FindDeep(object, tabDotObjectName));
        _tabLocks.emplace_back(FindDeep(object, tabLockedObjectName));
    }
    if (gachaTab) {
        Object& object = makeButton(SHOP_SUMMON_TAB_NAME, GACHA_TAB_INDEX);
        if (!summonTabIcon.empty())
            if (Object* icon = FindDeep(object, "Icon"))
                if (Image* picture = icon->Get<Image>()) picture->SetIcon(summonTabIcon);
        // The summon tab is never locked: its lock, should the template have one, stays hidden.
        SetShown(Ref<Object>(FindDeep(object, tabLockedObjectName)), false);
        _gachaTabDot = FindDeep(object, "NotiDot");
    }
}

void ShopPanelUI::SelectTab(int32_t index) {
    // A press on a locked shop tab changes nothing, while the summon tab goes through.
    if (index != GACHA_TAB_INDEX && !ShopUnlocked()) return;
    UpdateTabHighlights(index);
    const bool summons = index == GACHA_TAB_INDEX;
    SetShown(gachaTabArea, summons);
    if (summons && gachaTab) gachaTab->RefreshUI();
    SetShown(shopContentArea, !summons);
    CloseDetail();
    // GACHA_TAB_INDEX fails this range check, so choosing the summons leaves _selectedTab and its
    // tiles as they were, merely hidden.
    if (index >= 0 && index < static_cast<int32_t>(shopTabs.size())) {
        _selectedTab = index;
        _selectedItemIndex = -1;
        RebuildItemGrid();
    }
}

void ShopPanelUI::UpdateTabHighlights(int32_t index) {
    const int32_t count = static_cast<int32_t>(_spawnedTabButtons.size());
    // With three shop tabs and the summon tab there are four buttons, and GACHA_TAB_INDEX becomes
    // 3, the last of them.
    const int32_t lit = index == GACHA_TAB_INDEX ? count - 1 : index;
    for (int32_t i = 0; i < count; ++i)
        if (const Ref<Object>& button = _spawnedTabButtons[i])
            if (Object* highlight = FindDeep(*button, "Highlight")) highlight->SetActive(i == lit);
}

// The pointer leads into shopTabs and is good only while that list is unchanged; code that waits
// has to copy the entry, as BuyRoutine does.
const ShopItemSO* ShopPanelUI::EntryAt(int32_t index) const {
    if (_selectedTab < 0 || _selectedTab >= static_cast<int32_t>(shopTabs.size())) return nullptr;
    const std::vector<ShopItemSO>& items = shopTabs[_selectedTab].items;
    return index >= 0 && index < static_cast<int32_t>(items.size()) ? &items[index] : nullptr;
}

void ShopPanelUI::RebuildItemGrid() {
    for (const Ref<Object>& slot : _spawnedSlots)
        if (slot) {
            // Hidden first, so the old tile is out of sight whenever Destroy takes it away.
            slot->SetActive(false);
            Destroy(*slot);
        }
    _spawnedSlots.clear();
    if (!slotTemplate || !itemGridParent || _selectedTab < 0 || _selectedTab >= static_cast<int32_t>(shopTabs.size()))
        return;
    const std::vector<ShopItemSO>& items = shopTabs[_selectedTab].items;
    for (int32_t i = 0; i < static_cast<int32_t>(items.size()); ++i) {
        const ShopItemSO& entry = items[i];
        // Ads are never shown.
        if (entry.currency == CurrencyType::Ad) continue;
        ShopSlotUI& slot = slotTemplate(*itemGridParent);
        slot.Owner().SetActive(true);
        // The index handed on is the entry's place in the tab, not the tile's place in the grid.
        // With an ad at 1 between entries 0 and 2, the second tile still buys entry 2. The count
        // and affordability are passed as they are now, so a change in either needs a rebuilt
        // grid.
        slot.Setup(
            entry, GetPurchaseCount(GetPurchaseKey(entry)), CanAfford(entry),
            [this, i](int32_t units) { BuyItem(i, units, false); }, [this, i] { ShowDetail(i); });
        _spawnedSlots.emplace_back(&slot.Owner());
    }
}

// The detail.

void ShopPanelUI::ShowDetail(int32_t index) {
    _selectedItemIndex = index;
    _detailUnits = 1;
    // Has to come before RefreshDetail, which does nothing while the detail is inactive.
    SetShown(detailPanel, true);
    RefreshDetail();
}

void ShopPanelUI::RefreshDetail() {
    const ShopItemSO* entry = EntryAt(_selectedItemIndex);
    if (!entry || !detailPanel || !detailPanel->ActiveSelf()) return;
    if (detailIcon && !entry->icon.empty()) detailIcon->SetIcon(entry->icon);
    WriteText(detailName, entry->itemName);
    WriteText(detailDescription, entry->description);
    if (entry->price <= 0) {
        WriteText(detailPrice, "FREE");
    } else {
        WriteText(detailPrice, NumberFormatter::FormatComma(entry->price) + " " + DetailCurrencyName(*entry));
    }
    WriteText(detailQuantity, "x" + NumberFormatter::FormatComma(entry->quantityPerPurchase));

    const int32_t count = GetPurchaseCount(GetPurchaseKey(*entry));
    const int32_t limit = DivineSystem::EffectiveMaxPurchases(entry);
    // A limit of 0 or less means no limit. Running out of money disables the button but leaves
    // "BUY" on it; only a reached limit shows "SOLD OUT".
    const bool left = limit <= 0 || count < limit;
    if (buyButton) buyButton->interactable = left && CanAfford(*entry);
    WriteText(buyButtonText, left ? "BUY" : "SOLD OUT");
    // Taken before the clamp below, since money or the limit may have shrunk since the last draw:
    // 5 chosen units become 2 when only 2 can still be bought. With none buyable the display stays
    // at 1.
    _detailMaxUnits = GetMaxBuyableUnits(entry, count);
    SetShown(detailQuantityGroup, limit != 1);
    _detailUnits = std::clamp(_detailUnits, 1, std::max(_detailMaxUnits, 1));
    // Comes last because it replaces the price of one unit written above with the price of the
    // chosen units.
    RefreshDetailQuantityUI();
}

std::string ShopPanelUI::DetailCurrencyName(const ShopItemSO& entry) const {
    return entry.currency == CurrencyType::Item ? GetItemCurrencyName(entry.costItemId)
                                                : GetCurrencyName(entry.currency);
}

void ShopPanelUI::RefreshDetailQuantityUI() {
    const ShopItemSO* entry = EntryAt(_selectedItemIndex);
    if (!entry) return;
    const std::string units = std::to_string(_detailUnits);
    // Rewrites the field only where it differs: a typed "007" gives 7 units, so the text is put
    // right to "7".
    if (detailQuantityInput && detailQuantityInput->Get() != units) detailQuantityInput->SetTextWithoutNotify(units);
    // Both buttons stay active at the ends of the range, because the step handler clamps.
    if (detailMinusButton) detailMinusButton->interactable = true;
    if (detailPlusButton) detailPlusButton->interactable = true;
    WriteText(detailMaxQuantityText, "/ " + NumberFormatter::FormatComma(std::max(_detailMaxUnits, 1)));
    // A free entry keeps the "FREE" that RefreshDetail wrote. The price is widened before
    // multiplying: 3,000,000 for 999 units is 2,997,000,000, more than a signed 32-bit number
    // holds.
    if (entry->price > 0)
        WriteText(detailPrice, NumberFormatter::FormatComma(static_cast<int64_t>(entry->price) * _detailUnits) + " " +
                                   DetailCurrencyName(*entry));
    WriteText(detailTotalQuantityText, "x" + NumberFormatter::FormatComma(static_cast<int64_t>(_detailUnits) *
                                                                          std::max(entry->quantityPerPurchase, 1)));
}

void ShopPanelUI::OnDetailQuantityTyped(std::string_view text) {
    _detailUnits = ShopTypedUnits(text, _detailMaxUnits);
    RefreshDetailQuantityUI();
}

void ShopPanelUI::OnBuyPressed() {
    if (EntryAt(_selectedItemIndex)) BuyItem(_selectedItemIndex, _detailUnits, true);
}

void ShopPanelUI::CloseDetail() {
    SetShown(detailPanel, false);
    // With -1 EntryAt finds nothing, so later refreshes and buy presses do nothing until another
    // entry is shown.
    _selectedItemIndex = -1;
    _detailUnits = 1;
    _detailMaxUnits = 1;
}

void ShopPanelUI::RefreshCurrency() {
    const PlayerController* hero = PlayerController::Instance.Get();
    // Without a hero all the wallet texts keep what they showed, the item and medal ones included.
    if (!hero) return;
    WriteText(goldText, NumberFormatter::Format(hero->stats.gold));
    WriteText(diamondText, NumberFormatter::Format(hero->stats.diamond));
    WriteText(crystalText, NumberFormatter::Format(hero->stats.crystal));
    const ItemManager* items = ItemManager::Instance.Get();
    WriteText(itemCurrencyText, NumberFormatter::Format(items ? items->GetQuantity(topBarItemCurrencyId) : 0));
    const ArenaManager* arena = ArenaManager::Instance.Get();
    if (arena && arena->Profile())
        WriteText(arenaMedalText, NumberFormatter::Format(arena->Profile()->arenaMedal));
    else
        WriteText(arenaMedalText, SHOP_NO_MEDALS);
}

// The red dots and locks.

void ShopPanelUI::RefreshNotifications() {
    EnsureInit();
    const bool unlocked = ShopUnlocked();
    SetShown(shopButtonRoot, unlocked);
    const int32_t buttons = static_cast<int32_t>(_spawnedTabButtons.size());
    // The summon button is found by its place at the end. Before the tabs are built there are no
    // buttons, and this gives -1, which matches none.
    const int32_t summonButton = gachaTab ? buttons - 1 : -1;
    for (int32_t k = 0; k < buttons; ++k) {
        const bool summons = k == summonButton;
        if (k < static_cast<int32_t>(_tabLocks.size())) SetShown(_tabLocks[k], !unlocked && !summons);
        if (const Ref<Object>& object = _spawnedTabButtons[k])
            if (Button* button = object->GetInChildren<Button>(true)) button->interactable = unlocked || summons;
    }
    // The dot on the play screen needs an unlocked shop even when only a summon is free; the
    // summon tab's own dot does not ask for that.
    SetShown(shopButtonDot, unlocked && HasAnyFreeItem());
    for (int32_t k = 0; k < static_cast<int32_t>(_tabDots.size()); ++k)
        SetShown(_tabDots[k], unlocked && TabHasFreeItem(k));
    SetShown(_gachaTabDot, GachaTabHasFreeItem());
}

bool ShopPanelUI::IsFreeAndAvailable(const ShopItemSO* entry) const {
    if (!entry || entry->price > 0) return false;
    const int32_t limit = DivineSystem::EffectiveMaxPurchases(entry);
    // A free entry without a limit does not count, since its dot would never go out. With a limit
    // of 1 the dot shows at count 0 and goes out at count 1.
    return limit > 0 && GetPurchaseCount(GetPurchaseKey(*entry)) < limit;
}

bool ShopPanelUI::TabHasFreeItem(int32_t tabIndex) const {
    if (tabIndex < 0 || tabIndex >= static_cast<int32_t>(shopTabs.size())) return false;
    return std::ranges::any_of(shopTabs[tabIndex].items,
                               [this](const ShopItemSO& entry) { return IsFreeAndAvailable(&entry); });
}

bool ShopPanelUI::GachaTabHasFreeItem() const {
    return gachaTab && gachaTab->HasFreeSummon();
}

bool ShopPanelUI::HasAnyFreeItem() const {
    if (GachaTabHasFreeItem()) return true;
    for (int32_t k = 0; k < static_cast<int32_t>(shopTabs.size()); ++k)
        if (TabHasFreeItem(k)) return true;
    return false;
}

Object* ShopPanelUI::FindDeep(Object& root, std::string_view name) {
    // An empty name finds nothing, so clearing tabDotObjectName or tabLockedObjectName turns that
    // mark off.
    return name.empty() ? nullptr : root.FindDeep(name);
}

} // namespace ostras
