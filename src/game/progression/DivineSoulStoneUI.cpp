/*
 * Turns button presses, field edits and the events of the stone, the inventory and the tutorial
 * into redraws of two views, and sends the picked amount of souls to the stone as a feed. Changes
 * to _amount go through SetAmount, which holds it to the current stock, writes the field and
 * redraws the picker's buttons. _consumeInFlight goes on before a feed is sent and off in its
 * callback; the redraws read it, so an inventory event in between cannot enable the buttons early.
 * Buttons are wired once in OnStart, while subscriptions to other systems follow OnEnable and
 * OnDisable.
 */
#include "game/progression/DivineSoulStoneUI.h"

#include <algorithm>
#include <string>

#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/items/ItemManager.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/progression/DivineSoulStone.h"

namespace ostras {
namespace {

/// Frames the widget waits after the record is in, so that the restore has put the stock and the stone in place.
constexpr int HUD_SETTLE_FRAMES = 5;

// Leaves a button that is not set unwired, so that OnStart can list them all without testing each.
void OnPress(const Ref<Button>& button, DivineSoulStoneUI* owner, std::function<void()> action) {
    if (button) button->OnClick.Subscribe(owner, std::move(action));
}

} // namespace

void DivineSoulStoneUI::OnCreate() {
    Instance = this;
}

void DivineSoulStoneUI::OnStart() {
    OnPress(hudOpenButton, this, [this] { OpenPanel(); });
    OnPress(closeButton, this, [this] { ClosePanel(); });
    OnPress(consumeButton, this, [this] { OnConsume(); });
    OnPress(amountMinusButton, this, [this] { SetAmount(_amount - AmountStep(_amount)); });
    OnPress(amountPlusButton, this, [this] { SetAmount(_amount + AmountStep(_amount)); });
    OnPress(amountMinButton, this, [this] { SetAmount(1); });
    OnPress(amountMaxButton, this, [this] { SetAmount(MaxAmount()); });
    OnPress(dropRateButton, this, [this] {
        if (dropRatePanel) dropRatePanel->SetActive(true);
    });
    OnPress(dropRateCloseButton, this, [this] {
        if (dropRatePanel) dropRatePanel->SetActive(false);
    });
    if (amountInput) {
        amountInput->contentType = InputField::ContentType::Integer;
        amountInput->OnEndEdit.Subscribe(this, [this](const std::string&) { SetAmount(ReadAmount()); });
    }
    if (panel) panel->SetActive(false);
    if (dropRatePanel) dropRatePanel->SetActive(false);
    StartRoutine(DelayedHudRefresh());
}

Routine DivineSoulStoneUI::DelayedHudRefresh() {
    co_await WaitUntil([] { return static_cast<bool>(DivineSoulStone::Instance); });
    // Without a save system there is no record to wait for, so this wait ends at once instead of
    // holding the widget back for good.
    co_await WaitUntil([] {
        auto saves = SaveSystem::Instance;
        return !saves || saves->CurrentData() != nullptr;
    });
    for (int frame = 0; frame < HUD_SETTLE_FRAMES; ++frame) co_await WaitFrame();
    RefreshSoulCount();
    if (auto stone = DivineSoulStone::Instance) WriteText(hudLevelText, format::Fill("Lv.{0}", {stone->Level()}));
}

// Draws at once after subscribing, since changes made while the component was disabled did not
// reach it.
void DivineSoulStoneUI::OnEnable() {
    _sys = DivineSoulStone::Instance;
    if (_sys) _sys->OnSoulStoneChanged.Subscribe(this, [this] { Refresh(); });
    if (auto items = ItemManager::Instance) items->OnInventoryChanged.Subscribe(this, [this] { RefreshSoulCount(); });
    if (auto tutorial = TutorialQuestManager::Instance)
        tutorial->OnTutorialStateChanged.Subscribe(this, [this] { ApplyTutorialLocks(); });
    ApplyTutorialLocks();
    Refresh();
}

void DivineSoulStoneUI::OnDisable() {
    if (_sys) _sys->OnSoulStoneChanged.UnsubscribeAll(*this);
    if (auto items = ItemManager::Instance) items->OnInventoryChanged.UnsubscribeAll(*this);
    if (auto tutorial = TutorialQuestManager::Instance) tutorial->OnTutorialStateChanged.UnsubscribeAll(*this);
}

void DivineSoulStoneUI::ApplyTutorialLocks() {
    if (!hudOpenButton) return;
    auto tutorial = TutorialQuestManager::Instance;
    // Without a tutorial manager nothing is locked and the widget shows.
    hudOpenButton->Owner().SetActive(!tutorial || tutorial->IsFeatureUnlocked(TutorialFeature::SoulStone));
}

void DivineSoulStoneUI::OpenPanel() {
    _sys = DivineSoulStone::Instance;
    if (panel) panel->SetActive(true);
    Refresh();
}

void DivineSoulStoneUI::ClosePanel() {
    if (panel) panel->SetActive(false);
}

bool DivineSoulStoneUI::IsPanelOpen() const {
    return panel && panel->ActiveInHierarchy();
}

void DivineSoulStoneUI::Refresh() {
    if (!_sys) _sys = DivineSoulStone::Instance;
    if (!_sys) return;
    const int souls = _sys->GetSoulCount();
    const int level = _sys->Level();
    WriteText(levelText, format::Fill("Lv. {0}", {level}));
    if (expBar) {
        const int needed = _sys->ExpToNextLevel();
        // The maximum is tested first because the experience needed is −1 there and would make no
        // sensible share. Below it, 30 of 120 points fill the bar to 0.25.
        expBar->fillAmount = _sys->IsMaxLevel() ? 1.0f
                             : needed > 0       ? static_cast<float>(_sys->CurrentExp()) / static_cast<float>(needed)
                                                : 0.0f;
    }
    WriteText(expText, _sys->IsMaxLevel() ? std::string("MAX")
                                          : format::Fill("{0} / {1}", {_sys->CurrentExp(), _sys->ExpToNextLevel()}));
    WriteText(soulCountText, std::to_string(souls));
    WriteText(hudLevelText, format::Fill("Lv.{0}", {level}));
    WriteText(hudSoulCountText, std::to_string(souls));
    SetUsable(consumeButton, souls > 0 && !_consumeInFlight);
    // Setting the amount to itself fits it to the stock as it now stands: with 80 picked and 50
    // souls left it becomes 50. It also redraws the picker's buttons and the note.
    SetAmount(_amount);
    RefreshStatDisplay();
}

void DivineSoulStoneUI::RefreshHUD() {
    auto stone = DivineSoulStone::Instance;
    if (!stone) return;
    WriteText(hudLevelText, format::Fill("Lv.{0}", {stone->Level()}));
    RefreshSoulCount();
}

// Runs on each inventory change. It leaves _amount alone, so the picked number may stand above the
// stock until the next SetAmount; OnConsume limits it again before sending.
void DivineSoulStoneUI::RefreshSoulCount() {
    if (!_sys) _sys = DivineSoulStone::Instance;
    if (!_sys) return;
    const int souls = _sys->GetSoulCount();
    WriteText(hudSoulCountText, NumberFormatter::Format(souls));
    WriteText(soulCountText, "Divine Soul: " + NumberFormatter::Format(souls));
    SetUsable(consumeButton, !_consumeInFlight && souls > 0);
    RefreshAmountButtons();
}

int DivineSoulStoneUI::MaxAmount() const {
    auto stone = DivineSoulStone::Instance;
    if (!stone) return 1;
    // The lower bound holds with no souls too: the picker then reads 1, and it is the disabled
    // feed button that stops a feed.
    return std::clamp(stone->GetSoulCount(), 1, DivineSoulStone::MAX_CONVERT);
}

// The step comes from the amount before the press, so plus and minus do not mirror each other at a
// border: plus takes 9,900 to 10,000, but minus takes 10,000 to 9,000.
int DivineSoulStoneUI::AmountStep(int amount) {
    if (amount < 100) return 1;
    if (amount < 1000) return 10;
    if (amount <= 9999) return 100;
    return 1000;
}

void DivineSoulStoneUI::SetAmount(int value) {
    // MaxAmount is at least 1, so the result is too, whatever the player typed.
    _amount = value <= 0 ? 1 : std::min(value, MaxAmount());
    // Written without notifying, so that a number set by code does not pass for an edit by the
    // player.
    if (amountInput) amountInput->SetTextWithoutNotify(std::to_string(_amount));
    RefreshAmountButtons();
}

int DivineSoulStoneUI::ReadAmount() const {
    if (!amountInput) return _amount;
    return ParseInteger<int>(amountInput->Get()).value_or(_amount);
}

// Minus and min need room below the amount, plus and max need room above it; with one soul and an
// amount of 1 all four are off. During a feed the field is locked as well, so the player cannot
// change the amount while the reply is awaited.
void DivineSoulStoneUI::RefreshAmountButtons() {
    const bool free = !_consumeInFlight;
    const int most = MaxAmount();
    SetUsable(amountMinusButton, free && _amount > 1);
    SetUsable(amountMinButton, free && _amount > 1);
    SetUsable(amountPlusButton, free && _amount < most);
    SetUsable(amountMaxButton, free && _amount < most);
    if (amountInput) amountInput->interactable = free;
    RefreshAmountNote();
}

void DivineSoulStoneUI::RefreshAmountNote() {
    if (!amountNoteText) return;
    auto stone = DivineSoulStone::Instance;
    if (!stone) {
        amountNoteText->Owner().SetActive(false);
        return;
    }
    const int toMax = stone->SoulsToMaxLevel();
    // Missing experience is compared with souls directly, one point to a soul: with 300 points
    // missing and 500 souls picked, the note gives 300 for experience and 200 for shards only.
    // When nothing is missing it stays hidden.
    const bool shown = toMax > 0 && toMax < _amount;
    amountNoteText->Owner().SetActive(shown);
    if (!shown) return;
    amountNoteText->color = amountNoteColor;
    amountNoteText->SetText("Only " + NumberFormatter::Format(toMax) + " will raise EXP " +
                            format::Fill("(max Lv.{0}). ", {DivineSoulStone::MAX_LEVEL}) + "The other " +
                            NumberFormatter::Format(_amount - toMax) + " convert to shards only.");
}

void DivineSoulStoneUI::RefreshStatDisplay() {
    if (!statBonusText) return;
    auto stone = DivineSoulStone::Instance;
    if (!stone) return;
    if (stone->Level() == 1) {
        statBonusText->SetText("Level up to unlock bonuses");
        return;
    }
    // The bonuses are fractions, made into percentages here: at level 100 attack is 0.7352 and
    // reads +74%, and HP is 1.1062 and reads +111%.
    statBonusText->SetText(format::Fill("Attack Power: +{0:F0}%\n", {stone->AttackBonus() * 100.0f}) +
                           format::Fill("HP: +{0:F0}%", {stone->HPBonus() * 100.0f}));
}

void DivineSoulStoneUI::OnConsume() {
    auto stone = DivineSoulStone::Instance;
    if (!stone || _consumeInFlight) return;
    int count = _amount <= 0 ? 1 : _amount;
    // The stock may have shrunk since the amount was picked, so the limit is taken afresh.
    const int most = MaxAmount();
    if (count > most) count = most;
    if (count <= 0) return;
    // Set before Consume, so that a callback that runs before Consume returns finds it on and
    // clears it. Set afterwards, it would stay on and block each later feed.
    _consumeInFlight = true;
    if (waitVeil) waitVeil->SetActive(true);
    SetUsable(consumeButton, false);
    RefreshAmountButtons();
    Ref<DivineSoulStoneUI> self = this;
    stone->Consume(count, [self](bool success, const std::vector<SoulResult>& souls) {
        // The component may be gone by the time the server answers, and then none of its fields
        // may be touched.
        if (!self) return;
        self->_consumeInFlight = false;
        if (self->waitVeil) self->waitVeil->SetActive(false);
        if (success) {
            if (auto fed = DivineSoulStone::Instance) fed->PlayFeed(souls);
            // The feed has used up souls, so the same amount is fitted to what is left.
            self->SetAmount(self->_amount);
            if (auto saves = SaveSystem::Instance) {
                PlayerInitHelper::WriteToSave(saves->CurrentData());
                saves->Save();
            }
        }
        // Runs after a failure too: the feed button was disabled by hand above, and this enables
        // it again now that the flag is off.
        self->Refresh();
    });
}

} // namespace ostras
