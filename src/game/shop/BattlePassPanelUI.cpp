/*
 * Draws the battle pass window, its reward nodes and its preview from the pass definitions and
 * from the state BattlePassSystem holds, keeping no copy of points or claims. While enabled, the
 * panel follows OnStateChanged; the event leads to Redraw, which rebinds pooled slots, and a bound
 * slot asks the service how it should look. Presses travel the other way: a slot calls back into
 * OnClaim, and the buy button goes through the confirmation to SendPurchase. Tabs, drawing,
 * purchase and preview share one selected pass id, so SelectPass closes the confirmation before
 * changing it.
 */
#include "game/shop/BattlePassPanelUI.h"

#include <optional>
#include <span>
#include <tuple>
#include <utility>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"
#include "game/items/ItemManager.h"
#include "game/liveops/RewardFeedbackUI.h"
#include "game/shop/BattlePassSystem.h"

namespace ostras {
namespace {

const ItemSO* PassCatalogueItem(std::string_view itemId) {
    Ref<ItemManager> items = ItemManager::Instance;
    return items ? items->GetItem(itemId) : nullptr;
}

/// The item's icon, enabled only when it has a picture.
void ShowPassItemIcon(const Ref<Image>& icon, std::string_view itemId) {
    if (!icon) return;
    const ItemSO* item = PassCatalogueItem(itemId);
    icon->SetIcon(item ? std::string_view(item->icon) : std::string_view());
    icon->SetEnabled(icon->HasIcon());
}

/// Makes objects from a template until the pool holds `count`; one without the component ends the growth.
template <class Slot>
void GrowPassPool(const std::function<Object&(Object&)>& make, const Ref<Object>& content, std::vector<Ref<Slot>>& pool,
                  size_t count, std::string_view what) {
    // The pool only grows: with 10 slots and a count of 7 the loop does not run, and the caller
    // hides the 3 left over.
    if (!make || !content) return;
    while (pool.size() < count) {
        Object& made = make(*content);
        if (!made.ActiveSelf()) made.SetActive(true);
        Slot* slot = made.GetInChildren<Slot>(true);
        // Leaving the loop matters: nothing was added to the pool, so its size would never reach
        // the count and objects would be made and destroyed for ever.
        if (!slot) {
            log::Error("[BattlePass] The {} template has no slot", what);
            Destroy(made);
            return;
        }
        pool.emplace_back(*slot);
    }
}

} // namespace

// A node

void BattlePassRewardSlotUI::OnCreate() {
    // Subscribed once, at creation. The handler reads pass, track and index when pressed, so a
    // slot rebound to another node claims that one without subscribing again.
    if (claimButton)
        claimButton->OnClick.Subscribe(this, [this] {
            if (_onClaim && _nodeIndex >= 0) _onClaim(_passId, _track, _nodeIndex);
        });
}

void BattlePassRewardSlotUI::Bind(std::string_view passId, BattlePassTrack track, int32_t nodeIndex,
                                  const BattlePassNode& node, ClaimCallback onClaim) {
    _passId = std::string(passId);
    _track = track;
    _nodeIndex = nodeIndex;
    _onClaim = std::move(onClaim);
    const BattlePassReward& reward = node.RewardOn(track);
    ShowPassItemIcon(icon, reward.itemId);
    WriteText(quantityText, NumberFormatter::FormatComma(reward.quantity));
    WriteText(milestoneText, std::to_string(node.requiredPoints));
    // Comes last, because it paints from the pass, track and index stored above.
    Refresh();
}

void BattlePassRewardSlotUI::Refresh() {
    const BattlePassSystem* passes = BattlePassSystem::Instance.Get();
    if (!passes || _nodeIndex < 0) return;
    const bool claimed = passes->IsClaimed(_passId, _track, _nodeIndex);
    const bool claimable = passes->CanClaim(_passId, _track, _nodeIndex);
    // The lock stands for a missing premium pass only; a node short of points shows a dimmed icon
    // and a button that cannot be pressed.
    SetShown(lockedPanel, _track == BattlePassTrack::Premium && !passes->HasPremium(_passId));
    SetShown(claimedOverlay, claimed);
    if (claimButton) {
        claimButton->Owner().SetActive(true);
        claimButton->interactable = claimable;
    }
    // A claimed node is no longer claimable but keeps the bright tint. With 250 points, an
    // unclaimed free node needing 300 is dimmed; at 300 it turns bright.
    if (icon) icon->color = claimed || claimable ? readyTint : lockedTint;
}

// A preview cell

void BattlePassPreviewSlotUI::Bind(std::string_view itemId, int64_t quantity) {
    ShowPassItemIcon(icon, itemId);
    WriteText(quantityText, NumberFormatter::FormatComma(quantity));
    const ItemSO* item = PassCatalogueItem(itemId);
    WriteText(nameText, item ? std::string_view(item->itemName) : itemId);
}

// The preview

void BattlePassPreviewPanelUI::OnStart() {
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { Close(); });
    SetShown(panel, false);
}

void BattlePassPreviewPanelUI::Open(std::string_view passId) {
    const BattlePassDef* def = BattlePassSystem::GetDef(passId);
    if (!def) return;
    SetShown(panel, true);
    WriteText(titleText, def->displayName);
    WriteText(freeRowLabel, "Free Rewards");
    WriteText(premiumRowLabel, "Premium Rewards");
    FillRow(freeRowContent, freeCells, BattlePassTrackTotals(passId, BattlePassTrack::Free));
    FillRow(premiumRowContent, premiumCells, BattlePassTrackTotals(passId, BattlePassTrack::Premium));
}

void BattlePassPreviewPanelUI::Close() {
    SetShown(panel, false);
}

void BattlePassPreviewPanelUI::FillRow(const Ref<Object>& row, std::vector<Ref<BattlePassPreviewSlotUI>>& cells,
                                       const std::vector<BattlePassTrackTotal>& totals) {
    GrowPassPool(rewardCellTemplate, row, cells, totals.size(), "reward cell");
    // Runs over the cells, not the totals, so the index stays in range when the pool could not
    // grow far enough. After a pass with 6 totals, one with 4 rebinds cells 0 to 3 and hides 4 and
    // 5.
    for (size_t index = 0; index < cells.size(); ++index) {
        if (!cells[index]) continue;
        const bool shown = index < totals.size();
        cells[index]->Owner().SetActive(shown);
        if (shown) cells[index]->Bind(totals[index].itemId, totals[index].quantity);
    }
}

// The window

void BattlePassPanelUI::OnStart() {
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { Close(); });
    if (buyButton) buyButton->OnClick.Subscribe(this, [this] { OnBuyPressed(); });
    if (previewButton) previewButton->OnClick.Subscribe(this, [this] { OnPreviewPressed(); });
    if (confirmYesButton) confirmYesButton->OnClick.Subscribe(this, [this] { OnConfirmYes(); });
    if (confirmNoButton) confirmNoButton->OnClick.Subscribe(this, [this] { CloseConfirm(); });
    SetShown(confirmPanel, false);
    SetShown(panel, false);
}

void BattlePassPanelUI::OnEnable() {
    Bind();
}

// Clearing the reference matters as much as unsubscribing: Bind returns early for a service
// already bound, so after the next enable the window would no longer hear it.
void BattlePassPanelUI::OnDisable() {
    if (_bound) _bound->OnStateChanged.UnsubscribeAll(*this);
    _bound = {};
}

// Called on enable and again on opening, so a service that appeared in between is still picked up.
// The comparison prevents a second subscription to the same service.
void BattlePassPanelUI::Bind() {
    Ref<BattlePassSystem> passes = BattlePassSystem::Instance;
    if (!passes || _bound.Get() == passes.Get()) return;
    if (_bound) _bound->OnStateChanged.UnsubscribeAll(*this);
    _bound = passes;
    passes->OnStateChanged.Subscribe(this, [this] { Redraw(); });
}

void BattlePassPanelUI::TogglePanel() {
    if (!panel) return;
    if (panel->ActiveSelf())
        Close();
    else
        OpenPanel();
}

// The order counts: Redraw returns at once on a hidden panel and needs a selected pass, so both
// come before it. It draws the state already held; Refresh then asks the server, and an applied
// reply raises the event that repaints.
void BattlePassPanelUI::OpenPanel() {
    SetShown(panel, true);
    Bind();
    Ref<BattlePassSystem> passes = BattlePassSystem::Instance;
    if (!passes) return;
    BuildTabs();
    // Only an empty selection is replaced, so reopening returns to the pass viewed last.
    if (_passId.empty() && !BattlePassSystem::Defs().empty()) _passId = BattlePassSystem::Defs().front().id;
    Redraw();
    StartRoutine(SettleLayoutRoutine());
    passes->Refresh();
}

Routine BattlePassPanelUI::SettleLayoutRoutine() {
    // The tracks have their sizes once a frame has laid them out.
    co_await WaitFrame();
    ScrollTracksToStart();
}

void BattlePassPanelUI::Close() {
    // Without this, reopening the window would bring back an old question.
    CloseConfirm();
    SetShown(panel, false);
}

void BattlePassPanelUI::CloseConfirm() {
    SetShown(confirmPanel, false);
}

void BattlePassPanelUI::BuildTabs() {
    // The flag is set only once container and template are present, so a later opening tries again
    // if either was missing.
    if (_tabsBuilt || !tabContainer || !tabButtonTemplate) return;
    _tabsBuilt = true;
    for (int index = 0; index < tabContainer->ChildCount(); ++index) Destroy(tabContainer->Child(index));
    _tabButtons.clear();
    _tabTexts.clear();
    for (const BattlePassDef& def : BattlePassSystem::Defs()) {
        Object& tab = tabButtonTemplate(*tabContainer);
        tab.SetActive(true);
        Text* words = tab.GetInChildren<Text>(true);
        if (words) words->SetText(def.displayName);
        // Stored even when the tab has no text: PaintTabs pairs texts with definitions by index,
        // and leaving one out would shift the colours of the tabs after it.
        _tabTexts.emplace_back(words);
        if (Button* button = tab.GetInChildren<Button>(true)) {
            button->OnClick.Subscribe(this, [this, id = def.id] { SelectPass(id); });
            _tabButtons.emplace_back(*button);
        }
    }
}

void BattlePassPanelUI::PaintTabs() {
    std::span<const BattlePassDef> defs = BattlePassSystem::Defs();
    for (size_t index = 0; index < _tabTexts.size() && index < defs.size(); ++index)
        if (_tabTexts[index]) _tabTexts[index]->color = defs[index].id == _passId ? tabSelectedColor : tabNormalColor;
}

void BattlePassPanelUI::SelectPass(std::string_view passId) {
    // OnConfirmYes buys the pass selected when it is pressed, so a question left open across a
    // change of tab would name one pass and buy another.
    CloseConfirm();
    _passId = std::string(passId);
    Redraw();
    ScrollTracksToStart();
}

void BattlePassPanelUI::ScrollTracksToStart() {
    if (freeScrollRect) freeScrollRect->ScrollToStart();
    if (premiumScrollRect) premiumScrollRect->ScrollToStart();
}

void BattlePassPanelUI::GrowSlots(const RowTemplate& slotTemplate, const Ref<Object>& content,
                                  std::vector<Ref<BattlePassRewardSlotUI>>& slots, size_t count) {
    GrowPassPool(slotTemplate, content, slots, count, "node slot");
}

void BattlePassPanelUI::Redraw() {
    const BattlePassSystem* passes = BattlePassSystem::Instance.Get();
    const BattlePassDef* def = BattlePassSystem::GetDef(_passId);
    // Changes that arrive while the window is hidden are not lost, as OpenPanel draws from the
    // service's current state.
    if (!panel || !panel->ActiveSelf() || !def || !passes) return;
    PaintTabs();
    WriteText(titleText, def->displayName);
    WriteText(objectiveText, def->objectiveText);
    // Points read 0 until the service has a state; the maximum is the definition's, not the
    // state's own maxPoints.
    WriteText(progressText, NumberFormatter::FormatComma(passes->GetPoints(def->id)) + "/" +
                                NumberFormatter::FormatComma(def->maxPoints));
    const BattlePassState* state = passes->GetState(def->id);
    // Needs both a seasonal pass and a state: 12 days show as "12d left", while a pass with
    // seasonDays of 0 hides the text.
    const bool seasonShown = def->seasonDays > 0 && state;
    if (seasonText) {
        seasonText->Owner().SetActive(seasonShown);
        if (seasonShown) seasonText->SetText(std::to_string(state->daysLeft) + "d left");
    }
    const size_t count = def->nodes.size();
    // The tuples hold pointers so that GrowSlots extends the member vectors themselves and not
    // copies of them.
    for (auto [track, slotTemplate, content, slots] :
         {std::tuple{BattlePassTrack::Free, &freeSlotTemplate, &freeTrackContent, &freeSlots},
          std::tuple{BattlePassTrack::Premium, &premiumSlotTemplate, &premiumTrackContent, &premiumSlots}}) {
        GrowSlots(*slotTemplate, *content, *slots, count);
        // Slots past this pass's nodes are hidden, not destroyed: going from 30 nodes to 20 hides
        // slots 20 to 29. A slot's position is also the node index sent with its claim.
        for (size_t index = 0; index < slots->size(); ++index) {
            const Ref<BattlePassRewardSlotUI>& slot = (*slots)[index];
            if (!slot) continue;
            const bool shown = index < count;
            slot->Owner().SetActive(shown);
            if (shown)
                slot->Bind(
                    def->id, track, static_cast<int32_t>(index), def->nodes[index],
                    [this](const std::string& passId, BattlePassTrack on, int32_t node) { OnClaim(passId, on, node); });
        }
    }
    PaintPurchase(*def);
}

void BattlePassPanelUI::PaintPurchase(const BattlePassDef& def) {
    const BattlePassSystem* passes = BattlePassSystem::Instance.Get();
    const bool owned = passes && passes->HasPremium(def.id);
    SetShown(premiumOwnedBadge, owned);
    if (buyButton) {
        buyButton->Owner().SetActive(true);
        buyButton->interactable = !owned;
    }
    WriteText(buyLabel, owned ? "Premium Pass Activated" : "Active Premium Pass");
    if (owned) {
        if (priceIcon) priceIcon->Owner().SetActive(false);
        if (priceText) priceText->Owner().SetActive(false);
        return;
    }
    if (priceText) {
        // Switched on again each time, because drawing an owned pass earlier may have hidden it.
        priceText->Owner().SetActive(true);
        priceText->SetText(NumberFormatter::FormatComma(def.premiumPrice));
    }
    if (priceIcon) {
        // The first entry with the pass's currency wins; with none, the icon is hidden and the
        // amount stands alone.
        const CurrencyIcon* found = nullptr;
        for (const CurrencyIcon& entry : priceIcons)
            if (entry.currency == def.premiumCurrency) {
                found = &entry;
                break;
            }
        priceIcon->Owner().SetActive(found != nullptr);
        if (found) priceIcon->SetIcon(found->icon);
    }
}

void BattlePassPanelUI::OnClaim(const std::string& passId, BattlePassTrack track, int32_t nodeIndex) {
    Ref<BattlePassSystem> passes = BattlePassSystem::Instance;
    const BattlePassDef* def = BattlePassSystem::GetDef(passId);
    if (!passes || !def) return;
    const BattlePassNode* node = def->Node(nodeIndex);
    // Copied now, since the answer may arrive after this method has returned. A node without
    // definition leaves it empty: the claim is still sent, but no toast follows.
    std::optional<BattlePassReward> reward;
    if (node) reward = node->RewardOn(track);
    // Captures the reward and not the panel, so the answer does not depend on the window still
    // being there. Granting the item is the service's work; this only shows the toast.
    passes->Claim(passId, track, nodeIndex, [reward](bool success, const std::string& error) {
        if (!success) {
            log::Warning("[BattlePass] Claim rejected: {}", error);
            return;
        }
        Ref<RewardFeedbackUI> toasts = RewardFeedbackUI::Instance;
        if (!toasts || !reward) return;
        const ItemSO* item = PassCatalogueItem(reward->itemId);
        toasts->ShowItem(item ? std::string_view(item->icon) : std::string_view(),
                         item ? std::string_view(item->itemName) : std::string_view(reward->itemId), reward->quantity);
    });
}

void BattlePassPanelUI::OnBuyPressed() {
    const BattlePassDef* def = BattlePassSystem::GetDef(_passId);
    if (!def) return;
    // BuyPremium refuses while busy, so stopping here keeps the question from opening for a
    // purchase that could not be sent yet.
    if (Ref<BattlePassSystem> passes = BattlePassSystem::Instance; passes && passes->IsBusy()) {
        log::Info("[BattlePass] Request in flight — ignoring buy press");
        return;
    }
    if (!confirmPanel) {
        SendPurchase(*def);
        return;
    }
    WriteText(confirmMessageText, "Confirm active " + def->displayName + " with " +
                                      NumberFormatter::FormatComma(def->premiumPrice) + " " + def->premiumCurrency +
                                      "?");
    SetShown(confirmPanel, true);
}

void BattlePassPanelUI::OnConfirmYes() {
    CloseConfirm();
    const BattlePassDef* def = BattlePassSystem::GetDef(_passId);
    Ref<BattlePassSystem> passes = BattlePassSystem::Instance;
    // Ownership is checked again because a reply may have arrived while the question was open.
    if (!def || !passes || passes->HasPremium(def->id)) return;
    SendPurchase(*def);
}

void BattlePassPanelUI::SendPurchase(const BattlePassDef& def) {
    Ref<BattlePassSystem> passes = BattlePassSystem::Instance;
    if (!passes) return;
    // Only a failure is logged here. A success shows through OnStateChanged, when Redraw finds the
    // pass owned.
    passes->BuyPremium(def.id, [](bool success, const std::string& error) {
        if (!success) log::Warning("[BattlePass] Premium purchase failed: {}", error);
    });
}

void BattlePassPanelUI::OnPreviewPressed() {
    if (previewPanel) previewPanel->Open(_passId);
}

} // namespace ostras
