/*
 * Draws the summon panel from the state of the summon service and turns button presses into summon
 * calls. OnStart wires the buttons, Bind ties the panel to the current service and its free-summon
 * event, and the Refresh methods write the texts and decide which buttons are usable. A summon
 * press records what kind of summon it was, disables the summon buttons and hands the service a
 * callback; the callback enables them again, fills the result popup and redraws. The recorded kind
 * and count then drive the button that summons again. Enabling comes before redrawing throughout,
 * because the redraw switches off again what the player cannot afford.
 */
#include "game/shop/GachaTabUI.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "base/Format.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"
#include "game/hero/PlayerController.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentVisualConfig.h"
#include "game/items/ItemManager.h"
#include "game/liveops/QuestSystem.h"
#include "game/shop/GachaBulkPanelUI.h"

namespace ostras {
namespace {

/// What the milestone's reward is called for each summon type, All..Boots.
constexpr std::array<std::string_view, GachaTabUI::SUMMON_TYPES> GACHA_TYPE_NAMES{
    "Equipment", "Weapon", "Helmet", "Bracelet", "Ring", "Armor", "Boots"};
// Pull counts of the three targeted buttons, in button order. The same numbers are drawn as the
// ticket cost and compared with the stock, so one pull is priced at one ticket. The first entry is
// 10, although its widgets are named targetedSummon1.
constexpr std::array<int32_t, 3> GACHA_TARGETED_COUNTS{GachaTabUI::TARGETED_SMALL_COUNT, 100, 300};

// A button the layout leaves unset is skipped, so the caller needs no check of its own.
void OnGachaPress(const Ref<Button>& button, Component* owner, std::function<void()> action) {
    if (button) button->OnClick.Subscribe(owner, std::move(action));
}

// Shows the object at `shown` and hides the rest; an index outside the array would hide them all,
// which is why callers check the range first.
template <size_t N>
void GachaShowOnly(const std::array<Ref<Object>, N>& objects, int32_t shown) {
    for (size_t i = 0; i < N; ++i) SetShown(objects[i], static_cast<int32_t>(i) == shown);
}

// The two quests count differently: a summon of 300 pulls adds 1 to "d_summon" and 300 to
// "w_summon". Targeted summons must not come through here, or they would be counted twice.
void ReportGachaQuests(int32_t pulls) {
    auto quests = QuestSystem::Instance;
    if (!quests) return;
    quests->AddProgress("d_summon", 1);
    quests->AddProgress("w_summon", pulls);
}

/// Whether `object` is `ancestor` or lies under it.
bool IsUnderGachaObject(const Object* object, const Object* ancestor) {
    // Climbs from the object itself to the root. A null `ancestor` gives false, since the loop
    // ends before null is ever compared, so a cell without a quantity object needs no special
    // case.
    for (; object; object = object->Parent())
        if (object == ancestor) return true;
    return false;
}

} // namespace

void GachaTabUI::OnStart() {
    OnGachaPress(standardTabButton, this, [this] { SwitchTab(0); });
    OnGachaPress(targetedTabButton, this, [this] { SwitchTab(1); });
    OnGachaPress(sigilTabButton, this, [this] { SwitchTab(2); });
    // `i` is captured by value, so each handler keeps its own index after the loop has moved on.
    for (int32_t i = 0; i < SUMMON_TYPES; ++i)
        OnGachaPress(typeButtons[i], this, [this, i] { SelectType(static_cast<SummonType>(i)); });
    OnGachaPress(summon100Button, this, [this] { DoSummon(100); });
    OnGachaPress(summon300Button, this, [this] { DoSummon(300); });
    OnGachaPress(summonMoreButton, this, [this] { OpenBulkPanel(); });
    OnGachaPress(freeButton, this, [this] { DoFreeSummon(); });
    for (int32_t i = 0; i < TARGETED_TYPES; ++i)
        OnGachaPress(targetedTypeButtons[i], this,
                     [this, i] { SelectTargetedType(static_cast<TargetedWeaponType>(i)); });
    OnGachaPress(targetedSummon1Button, this, [this] { DoTargetedSummon(GACHA_TARGETED_COUNTS[0]); });
    OnGachaPress(targetedSummon100Button, this, [this] { DoTargetedSummon(GACHA_TARGETED_COUNTS[1]); });
    OnGachaPress(targetedSummon300Button, this, [this] { DoTargetedSummon(GACHA_TARGETED_COUNTS[2]); });
    OnGachaPress(confirmButton, this, [this] { SetShown(resultPopup, false); });
    OnGachaPress(summonAgainButton, this, [this] { SummonAgain(); });
    OnGachaPress(probInfoButton, this, [this] { OpenProbPanel(); });
    OnGachaPress(closeProbButton, this, [this] { SetShown(probPanel, false); });
    // Paging changes only the level being viewed, held within 1..MAX_LEVEL; the player's summon
    // level is not touched.
    OnGachaPress(probPrevButton, this, [this] {
        _probViewLevel = std::max(_probViewLevel - 1, 1);
        RefreshProbPanel();
    });
    OnGachaPress(probNextButton, this, [this] {
        _probViewLevel = std::min(_probViewLevel + 1, GachaSystem::MAX_LEVEL);
        RefreshProbPanel();
    });
    SetShown(probPanel, false);
    Bind();
}

void GachaTabUI::OnEnable() {
    Bind();
}

// After this `_gacha` is null until the next Bind, which is why the public methods that use the
// service call Bind first or ask for the instance themselves.
void GachaTabUI::OnDisable() {
    if (_gacha) _gacha->OnFreeSummonsChanged.UnsubscribeAll(*this);
    _gacha = nullptr;
}

void GachaTabUI::Bind() {
    // Dropping the old subscription first lets Bind be called repeatedly. Without it each call
    // would add a handler, and one event would redraw the panel several times.
    if (_gacha) _gacha->OnFreeSummonsChanged.UnsubscribeAll(*this);
    _gacha = GachaSystem::Instance;
    // A disabled panel still gets the service pointer, so a redraw asked from outside works, but
    // it does not listen for events.
    if (_gacha && IsActiveAndEnabled())
        _gacha->OnFreeSummonsChanged.Subscribe(this, [this] {
            if (!_redrawing) RefreshUI();
        });
}

// Reads the instance rather than `_gacha`, so the answer is also right while the panel is disabled
// and `_gacha` is null. With no service it is 0, which also makes HasFreeSummon false.
int32_t GachaTabUI::FreeSummonsRemaining() const {
    auto gacha = GachaSystem::Instance;
    return gacha ? gacha->FreeSummonsRemaining() : 0;
}

bool GachaTabUI::HasFreeSummon() const {
    return FreeSummonsRemaining() > 0;
}

int64_t GachaTabUI::DiamondBalance() {
    auto hero = PlayerController::Instance;
    return hero ? hero->stats.diamond : 0;
}

int64_t GachaTabUI::TicketStock() {
    auto items = ItemManager::Instance;
    return items ? items->GetQuantity(GachaSystem::TARGETED_TICKET_ID) : 0;
}

// SwitchTab(0) draws no numbers; SelectType does that through RefreshUI, from what the service
// already holds. The free state is asked last, and a change it brings reaches the panel through
// the event subscribed in Bind.
void GachaTabUI::OnPanelShown() {
    Bind();
    SwitchTab(0);
    SelectType(SummonType::All);
    SelectTargetedType(TargetedWeaponType::DivineSword);
    if (_gacha) _gacha->RefreshFreeState();
}

void GachaTabUI::SwitchTab(int32_t tab) {
    if (tab < 0 || tab >= SUB_TABS) return;
    _activeTab = tab;
    const std::array<Ref<Object>, SUB_TABS> contents{standardTabContent, targetedTabContent, sigilTabContent};
    GachaShowOnly(contents, tab);
    GachaShowOnly(tabHighlights, tab);
    // Only the targeted tab is redrawn on switching, so its ticket stock and buttons are current
    // when it appears.
    if (tab == 1) RefreshTargeted();
}

void GachaTabUI::SelectType(SummonType type) {
    const auto index = static_cast<int32_t>(type);
    // RefreshMilestone indexes GACHA_TYPE_NAMES with the selected type unchecked, so this test is
    // what keeps that index in range.
    if (index < 0 || index >= SUMMON_TYPES) return;
    _selectedType = type;
    GachaShowOnly(typeHighlights, index);
    if (summonMoreButton) SetShown(Ref<Object>(summonMoreButton->Owner()), true);
    RefreshUI();
}

void GachaTabUI::SelectTargetedType(TargetedWeaponType type) {
    const auto index = static_cast<int32_t>(type);
    if (index < 0 || index >= TARGETED_TYPES) return;
    _selectedTargetedType = type;
    GachaShowOnly(targetedTypeHighlights, index);
    RefreshTargeted();
}

void GachaTabUI::RefreshUI() {
    // The service may have been replaced since the last Bind; comparing the pointers rebinds only
    // in that case.
    if (_gacha.Get() != GachaSystem::Instance.Get()) Bind();
    if (!_gacha) return;
    GachaSystem& gacha = *_gacha;
    // While this is set the handler in Bind ignores events. An early return added between here and
    // the reset at the end would leave it set, and the panel would stop following the service.
    _redrawing = true;
    if (summonLevelText) {
        // The expiry check has to precede BuffBonus, so that the bonus drawn is the one left after
        // the check.
        gacha.CheckMonthlyPassExpiry();
        const int32_t bonus = gacha.BuffBonus();
        summonLevelText->SetText(
            bonus > 0 ? format::Fill("Lv.{0} <color=#00FF88>+{1}</color>", {gacha.BaseSummonLevel(), bonus})
                      : format::Fill("Lv.{0}", {gacha.BaseSummonLevel()}));
    }
    // ExpToNextLevel gives the experience still missing, so the target is the sum: 120 held with
    // 80 missing reads "120/200". The sum is widened to 64 bits so it cannot overflow. Zero or
    // less means the top level.
    const int32_t toNext = gacha.ExpToNextLevel();
    WriteText(summonExpText,
              toNext <= 0 ? std::string("MAX")
                          : format::Fill("Next Lv: {0}/{1}", {gacha.SummonExp(), int64_t{gacha.SummonExp()} + toNext}));
    const int64_t cost100 = GachaSystem::GetCost(_selectedType, 100);
    const int64_t cost300 = GachaSystem::GetCost(_selectedType, 300);
    WriteText(summon100CostText, NumberFormatter::FormatComma(cost100));
    WriteText(summon300CostText, NumberFormatter::FormatComma(cost300));

    const int32_t remaining = gacha.FreeSummonsRemaining();
    // A free summon takes no type, so its button is offered only while All is selected.
    if (freeButton) SetShown(Ref<Object>(freeButton->Owner()), _selectedType == SummonType::All);
    WriteText(freeCountText, format::Fill("{0}/{1}", {remaining, MAX_FREE_PER_DAY}));

    const int64_t diamonds = DiamondBalance();
    WriteText(diamondText, NumberFormatter::Format(diamonds));
    const bool idle = !gacha.IsSpending();
    SetUsable(summon100Button, idle && diamonds >= cost100);
    SetUsable(summon300Button, idle && diamonds >= cost300);
    // The left side is the number already used, so the test amounts to `remaining > 0`.
    SetUsable(freeButton, idle && MAX_FREE_PER_DAY - remaining < MAX_FREE_PER_DAY);
    RefreshMilestone(gacha);
    _redrawing = false;
}

void GachaTabUI::RefreshMilestone(GachaSystem& gacha) {
    const int32_t toNext = gacha.GetSummonsToNextBonus(_selectedType);
    const GachaSystem::BonusMilestone next = gacha.GetNextMilestone(_selectedType);
    WriteText(bonusLevelText, format::Fill("Lv.{0}", {gacha.GetBonusLevel(_selectedType)}));
    // The repeating row counts within its own interval: 6000 required with 1500 to go shows
    // "4500/6000". The other rows compare the type's lifetime total with their threshold.
    const int64_t progress =
        next.repeating ? int64_t{next.requiredSummons} - toNext : int64_t{gacha.GetTotalSummons(_selectedType)};
    WriteText(bonusProgressText, format::Fill("{0}/{1}", {progress, next.requiredSummons}));
    const Color tierColor = EquipTierColor::Get(next.reward.tier);
    WriteText(bonusRewardText,
              "Random " + next.reward.Name() + " " +
                  std::string(GACHA_TYPE_NAMES[static_cast<size_t>(static_cast<int32_t>(_selectedType))]),
              tierColor);
    if (bonusRewardIcon && !bonusRewardBoxSprite.empty()) {
        bonusRewardIcon->SetIcon(bonusRewardBoxSprite);
        bonusRewardIcon->color = WHITE;
    }
    if (bonusRewardFrame) {
        bonusRewardFrame->borderColor = tierColor;
        bonusRewardFrame->color = tierColor.WithAlpha(0.18f);
    }
}

void GachaTabUI::OpenProbPanel() {
    auto gacha = GachaSystem::Instance;
    // Opens at the effective level, passes' bonus included, since the odds are looked up by that
    // level and not by the base one.
    _probViewLevel = std::clamp(gacha ? gacha->SummonLevel() : 1, 1, GachaSystem::MAX_LEVEL);
    if (probPanel) {
        probPanel->SetActive(true);
        probPanel->BringToFront();
    }
    RefreshProbPanel();
}

void GachaTabUI::RefreshProbPanel() {
    WriteText(probLevelText, format::Fill("Lv.{0}", {_probViewLevel}));
    for (int32_t i = 0; i < ODDS_TIERS; ++i)
        WriteText(probTierTexts[i], format::Fill("{0:F3}%", {GachaSystem::GetTierProbability(_probViewLevel, i)}));
    for (int32_t j = 0; j < ODDS_GRADE_LEVELS; ++j)
        WriteText(probSubTexts[j], format::Fill("{0:F0}%", {GachaSystem::GetSubLevelProbability(j)}));
    SetUsable(probPrevButton, _probViewLevel > 1);
    SetUsable(probNextButton, _probViewLevel < GachaSystem::MAX_LEVEL);
}

void GachaTabUI::RefreshTargeted() {
    const int64_t stock = TicketStock();
    WriteText(targetedTicketCountText, NumberFormatter::Format(stock));
    const std::array<Ref<Text>, 3> costs{targetedSummon1CostText, targetedSummon100CostText, targetedSummon300CostText};
    const std::array<Ref<Button>, 3> buttons{targetedSummon1Button, targetedSummon100Button, targetedSummon300Button};
    // With no service the buttons follow the ticket stock alone; DoTargetedSummon still returns
    // early in that case.
    const bool idle = !_gacha || !_gacha->IsSpending();
    for (size_t i = 0; i < costs.size(); ++i) {
        WriteText(costs[i], std::to_string(GACHA_TARGETED_COUNTS[i]));
        SetUsable(buttons[i], idle && stock >= GACHA_TARGETED_COUNTS[i]);
    }
}

void GachaTabUI::SetSummonButtonsInteractable(bool on) {
    // `freeButton` is not in this list: DoFreeSummon disables it itself, and RefreshUI decides
    // when it is usable again.
    for (const Ref<Button>& button : {summon100Button, summon300Button, summonMoreButton, targetedSummon1Button,
                                      targetedSummon100Button, targetedSummon300Button, summonAgainButton})
        SetUsable(button, on);
}

void GachaTabUI::DoSummon(int32_t count) {
    _lastWasTargeted = _lastWasFree = _lastWasBulk = false;
    Bind();
    if (!_gacha || _gacha->IsSpending()) return;
    _lastSummonCount = count;
    SetSummonButtonsInteractable(false);
    // The answer may come after the panel is gone, so the callback holds a Ref and tests it. The
    // inner lambda can capture by reference because FinishSummon calls it before returning.
    _gacha->Summon(_selectedType, count,
                   [self = Ref<GachaTabUI>(this), count](const std::optional<GachaSystem::Items>& items) {
                       if (self)
                           self->FinishSummon(items && !items->empty(), count, [&] { self->ShowResults(*items); });
                   });
}

void GachaTabUI::OpenBulkPanel() {
    Bind();
    if (!_gacha || _gacha->IsSpending() || !bulkPanel) return;
    bulkPanel->Open(GachaSystem::CostPerPull(_selectedType), DiamondBalance(),
                    [self = Ref<GachaTabUI>(this)](int32_t count) {
                        if (self) self->DoBulkSummon(count);
                    });
}

void GachaTabUI::DoBulkSummon(int32_t count) {
    _lastWasBulk = true;
    _lastWasTargeted = _lastWasFree = false;
    Bind();
    if (!_gacha || _gacha->IsSpending()) return;
    // The real count goes to the service and to the quests; only the repeat count is fixed here.
    // SummonAgain would treat it as an ordinary summon, and RefreshSummonAgainLabel hides its
    // button after a bulk summon.
    _lastSummonCount = BULK_REPEAT_PULLS;
    SetSummonButtonsInteractable(false);
    _gacha->BulkSummon(
        _selectedType, count,
        [self = Ref<GachaTabUI>(this), count](const std::optional<std::vector<GachaSystem::ResultGroup>>& groups) {
            if (self) self->FinishSummon(groups && !groups->empty(), count, [&] { self->ShowGroupedResults(*groups); });
        });
}

void GachaTabUI::DoFreeSummon() {
    Bind();
    if (!_gacha || _gacha->IsSpending() || !HasFreeSummon()) return;
    _lastSummonCount = FREE_SUMMON_PULLS;
    // `_lastWasTargeted` may keep an old true here, because SummonAgain and
    // RefreshSummonAgainLabel test `_lastWasFree` first. Keep that order in both.
    _lastWasFree = true;
    _lastWasBulk = false;
    SetSummonButtonsInteractable(false);
    SetUsable(freeButton, false);
    _gacha->FreeSummon([self = Ref<GachaTabUI>(this)](const std::optional<GachaSystem::Items>& items) {
        if (self) self->FinishSummon(items && !items->empty(), FREE_SUMMON_PULLS, [&] { self->ShowResults(*items); });
    });
}

void GachaTabUI::FinishSummon(bool withResults, int32_t pulls, const std::function<void()>& showResults) {
    // Must come before the results: showing them sets the summon-again button by what the player
    // can pay, and enabling everything afterwards would undo that. RefreshUI likewise narrows the
    // 100 and 300 buttons by balance.
    SetSummonButtonsInteractable(true);
    if (withResults) showResults();
    RefreshUI();
    if (withResults) ReportGachaQuests(pulls);
}

void GachaTabUI::DoTargetedSummon(int32_t count) {
    Bind();
    if (!_gacha || _gacha->IsSpending()) return;
    _lastSummonCount = count;
    _lastWasTargeted = true;
    _lastWasFree = _lastWasBulk = false;
    SetSummonButtonsInteractable(false);
    // The service counts the quests of a targeted summon itself.
    _gacha->TargetedSummon(_selectedTargetedType, count,
                           [self = Ref<GachaTabUI>(this)](std::optional<GachaSystem::Items> items) {
                               if (!self) return;
                               self->SetSummonButtonsInteractable(true);
                               if (items && !items->empty()) self->ShowResults(*items);
                               // Enabling the buttons ignored the stock, so this disables those
                               // the remaining tickets no longer cover.
                               self->RefreshTargeted();
                               self->RefreshUI();
                           });
}

void GachaTabUI::SummonAgain() {
    SetShown(resultPopup, false);
    if (_lastWasFree) {
        DoFreeSummon();
    } else if (_lastWasTargeted) {
        DoTargetedSummon(_lastSummonCount);
    } else {
        DoSummon(_lastSummonCount);
    }
}

bool GachaTabUI::OpenResultPopup() {
    if (!resultPopup) return false;
    resultPopup->SetActive(true);
    resultPopup->BringToFront();
    if (resultListParent)
        for (int i = 0; i < resultListParent->ChildCount(); ++i) Destroy(resultListParent->Child(i));
    // The popup opens even without a list or template; the result only tells the caller whether
    // cells can be made.
    return resultCellTemplate && resultListParent;
}

void GachaTabUI::ShowResults(const GachaSystem::Items& items) {
    // Quantity 0 marks a single piece and hides the cell's quantity; grouped results pass their
    // real quantity.
    if (OpenResultPopup())
        for (const std::shared_ptr<EquipmentItem>& item : items)
            if (item) SpawnResultCell(*item, 0);
    RefreshSummonAgainLabel();
}

void GachaTabUI::ShowGroupedResults(const std::vector<GachaSystem::ResultGroup>& groups) {
    if (OpenResultPopup())
        for (const GachaSystem::ResultGroup& group : groups)
            if (group.item) SpawnResultCell(*group.item, group.quantity);
    RefreshSummonAgainLabel();
}

void GachaTabUI::SpawnResultCell(const EquipmentItem& item, int64_t quantity) {
    // Calling an empty std::function throws and the list is dereferenced, so this may run only
    // after OpenResultPopup has returned true.
    Object& cell = resultCellTemplate(*resultListParent);
    const EquipTier tier = item.grade.tier;
    const Color tierColor = EquipTierColor::Get(tier);
    auto visuals = EquipmentVisualConfig::Instance;
    if (Image* face = cell.Get<Image>()) {
        // Without a configured frame for the tier, the cell falls back to the tier colour as
        // border and the same colour at 18% opacity as fill.
        const std::optional<TierFrame> frame = visuals ? visuals->GetTierFrame(tier) : std::nullopt;
        face->borderColor = frame ? frame->edge : tierColor;
        face->color = frame ? frame->glow : tierColor.WithAlpha(0.18f);
    }
    if (Image* icon = cell.FindChild<Image>("Icon")) {
        const std::string name =
            visuals ? visuals->GetItemIcon(item.slot, tier, item.affinity, item.weaponType) : std::string();
        SetShown(Ref<Object>(icon->Owner()), !name.empty());
        if (!name.empty()) {
            icon->SetIcon(name);
            icon->color = WHITE;
        }
    }
    Object* quantityObject = cell.FindDeep("Quantity");
    // The grade goes into the first text outside the quantity object. Without the skip, a quantity
    // text found first would take the grade and then be overwritten below.
    for (Text* text : cell.GetAllInChildren<Text>(true)) {
        if (IsUnderGachaObject(&text->Owner(), quantityObject)) continue;
        text->SetText(item.grade.Name());
        text->color = tierColor;
        break;
    }
    if (quantityObject) {
        quantityObject->SetActive(quantity > 0);
        if (Text* text = quantityObject->GetInChildren<Text>(true))
            text->SetText(quantity > 0 ? "x" + NumberFormatter::FormatComma(quantity) : std::string());
    }
}

void GachaTabUI::RefreshSummonAgainLabel() {
    if (!summonAgainButton) return;
    const Ref<Object> again(summonAgainButton->Owner());
    SetShown(again, !_lastWasBulk);
    if (_lastWasBulk) return;
    if (_lastWasFree) {
        const int32_t remaining = FreeSummonsRemaining();
        WriteText(summonAgainCostText, format::Fill("Summon 30 (Free: {0}/{1})", {remaining, MAX_FREE_PER_DAY}));
        SetUsable(summonAgainButton, remaining > 0);
    } else if (_lastWasTargeted) {
        WriteText(summonAgainCostText, format::Fill("Summon {0}x ({1} Tickets)", {_lastSummonCount, _lastSummonCount}));
        SetUsable(summonAgainButton, TicketStock() >= _lastSummonCount);
    } else {
        // Priced by the type selected now, not the one of the last summon; DoSummon reads the same
        // selection, so label and charge agree.
        const int64_t cost = GachaSystem::GetCost(_selectedType, _lastSummonCount);
        WriteText(summonAgainCostText, format::Fill("Summon {0}x ({1:N0})", {_lastSummonCount, cost}));
        SetUsable(summonAgainButton, DiamondBalance() >= cost);
    }
}

void GachaTabShownWatch::OnEnable() {
    // OnPanelShown binds first, so it does not matter whether the panel's own OnEnable has already
    // run.
    if (panel) panel->OnPanelShown();
}

} // namespace ostras
