/*
 * Draws the check-in calendar and its overlay button from the state of NewcomerCheckinSystem, and
 * turns presses into claims. BindRoutine waits for the system, Bind subscribes to its change
 * event, and each change then runs Refresh over slots and buttons. A press never marks a day here:
 * the slot changes when the system reports it. While ClaimAllRoutine runs, `_claimingAll` keeps
 * redraws from enabling the claim buttons. OnDisable drops the subscriptions and OnEnable takes
 * them up again.
 */
#include "game/liveops/NewcomerCheckinUI.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "base/Format.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/ItemDatabase.h"
#include "game/liveops/NewcomerCheckinSystem.h"
#include "game/liveops/TutorialQuestManager.h"

namespace ostras {
namespace {

// Null when the part is absent or has no such component, so each caller tests before it draws.
template <class Part>
Part* PartOf(Object& slot, std::string_view name) {
    Object* found = slot.FindDeep(name);
    return found ? found->Get<Part>() : nullptr;
}

void ShowPart(Object& slot, std::string_view name, bool shown) {
    if (Object* found = slot.FindDeep(name)) found->SetActive(shown);
}

/// The day's own icon, else the catalogue's for its item.
std::string IconOf(const CheckinReward& reward) {
    if (!reward.icon.empty()) return reward.icon;
    // The catalogue is held while the item is read, and the icon's name is returned as a copy that
    // does not depend on it.
    const std::shared_ptr<const ItemDatabase> catalogue = ItemDatabase::Shipped();
    const ItemSO* item = catalogue ? catalogue->Get(reward.itemId) : nullptr;
    return item ? item->icon : std::string();
}

} // namespace

void NewcomerCheckinUI::OnCreate() {
    Initialise();
}

void NewcomerCheckinUI::Initialise() {
    // Both OnCreate and OnEnable come here; the flag keeps the buttons from being subscribed
    // twice, which would run each press twice.
    if (_initialised) return;
    _initialised = true;
    if (panel) panel->SetActive(false);
    if (hudButton) hudButton->OnClick.Subscribe(this, [this] { OpenPanel(); });
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { ClosePanel(); });
    if (claimAllButton) claimAllButton->OnClick.Subscribe(this, [this] { ClaimAll(); });
    // The button stays hidden until RefreshHUDButton finds a system and an unlocked feature.
    if (hudButtonObj) hudButtonObj->SetActive(false);
    StartRoutine(BindRoutine());
}

Routine NewcomerCheckinUI::BindRoutine() {
    while (!NewcomerCheckinSystem::Instance) co_await WaitFrame();
    co_await WaitFrame();
    Bind();
    // The component may have been disabled during the wait; OnEnable then does the listening
    // later.
    if (IsActiveAndEnabled()) ListenToTutorial();
    RefreshHUDButton();
}

NewcomerCheckinSystem* NewcomerCheckinUI::Bind() {
    // A bound system is kept, so this can be called before any use, even if BindRoutine has not
    // finished.
    if (_system) return _system.Get();
    _system = NewcomerCheckinSystem::Instance;
    // While disabled, the system is remembered without a subscription; OnEnable adds it.
    if (_system && IsActiveAndEnabled()) _changed = _system->OnCheckinChanged.Subscribe(this, [this] { Refresh(); });
    return _system.Get();
}

void NewcomerCheckinUI::OnEnable() {
    Initialise();
    // Bind may have subscribed already, and a second subscription would redraw twice for each
    // change.
    if (_system && !_system->OnCheckinChanged.IsSubscribed(_changed))
        _changed = _system->OnCheckinChanged.Subscribe(this, [this] { Refresh(); });
    ListenToTutorial();
    RefreshHUDButton();
}

void NewcomerCheckinUI::OnDisable() {
    // The system itself stays bound, so OnEnable can subscribe again without another search.
    if (_system) _system->OnCheckinChanged.Unsubscribe(_changed);
    _changed = 0;
    if (_tutorialManager) _tutorialManager->OnTutorialStateChanged.Unsubscribe(_tutorial);
    _tutorial = 0;
    // Forgetting the manager makes the next ListenToTutorial start from the current instance.
    _tutorialManager.Reset();
}

void NewcomerCheckinUI::ListenToTutorial() {
    Ref<TutorialQuestManager> tutorial = TutorialQuestManager::Instance;
    // Nothing to do without a tutorial or when already listening to this one. A different instance
    // gets past this, and the old subscription is dropped before the new one is made.
    if (!tutorial || (tutorial == _tutorialManager && tutorial->OnTutorialStateChanged.IsSubscribed(_tutorial))) return;
    if (_tutorialManager) _tutorialManager->OnTutorialStateChanged.Unsubscribe(_tutorial);
    _tutorialManager = tutorial;
    _tutorial = tutorial->OnTutorialStateChanged.Subscribe(this, [this] { RefreshHUDButton(); });
}

void NewcomerCheckinUI::Update() {
    if (!waitVeil) return;
    const bool waiting = _system && _system->ClaimsInFlight() > 0 && IsOpen();
    // This runs every frame, so the veil is switched only when its state differs.
    if (waitVeil->ActiveSelf() != waiting) waitVeil->SetActive(waiting);
}

// The button on the overlay

void NewcomerCheckinUI::RefreshHUDButton() {
    if (!hudButtonObj) return;
    NewcomerCheckinSystem* system = _system.Get();
    // The tutorial opens the check-in; without a tutorial in the scene it is open from the start.
    Ref<TutorialQuestManager> tutorial = TutorialQuestManager::Instance;
    const bool unlocked = !tutorial || tutorial->IsFeatureUnlocked(TutorialFeature::NewcomerCheckin);
    const bool shown = unlocked && system && system->ShouldShowButton();
    hudButtonObj->SetActive(shown);
    // `shown` is true only with a system present, so the pointer is not followed when it is null.
    if (notificationDot) notificationDot->SetActive(shown && system->HasAnyClaimable());
}

// The calendar

void NewcomerCheckinUI::OpenPanel() {
    NewcomerCheckinSystem* system = Bind();
    if (panel) panel->SetActive(true);
    // What is already known is drawn at once; the server's answer redraws it later through
    // OnCheckinChanged.
    Refresh();
    if (system) system->FetchClaims();
}

void NewcomerCheckinUI::ClosePanel() {
    if (panel) panel->SetActive(false);
}

bool NewcomerCheckinUI::IsOpen() const {
    return panel && panel->ActiveSelf();
}

void NewcomerCheckinUI::Refresh() {
    RebuildGrid();
    RefreshHUDButton();
    if (claimAllButton) claimAllButton->interactable = !_claimingAll && _system && _system->HasAnyClaimable();
}

void NewcomerCheckinUI::RebuildGrid() {
    if (!gridContainer || !slotTemplate || !_system) return;
    Object& grid = *gridContainer;
    const int days = std::max(_system->TotalDays(), 0);
    // The slots are drawn again where they stand while the calendar keeps its length, so that a redraw (a reply
    // coming in) never takes a button from under a finger that is pressing it.
    if (grid.ChildCount() != days) {
        // Going from the last child to the first keeps the remaining indices right even if a child
        // leaves the list at once.
        for (int index = grid.ChildCount() - 1; index >= 0; --index) Destroy(grid.Child(index));
        for (int day = 0; day < days; ++day) slotTemplate(grid);
    }
    int day = 0;
    for (int index = 0; index < grid.ChildCount() && day < days; ++index) {
        Object& slot = grid.Child(index);
        // Destroyed slots may still be listed, so days are counted over living ones only: with 7
        // old slots still there before 10 new ones, child 7 shows day 0.
        if (!slot.IsDoomed()) DrawSlot(slot, day++);
    }
}

void NewcomerCheckinUI::DrawSlot(Object& slot, int dayIndex) {
    const CheckinReward* reward = _system->GetReward(dayIndex);
    if (!reward) return;
    const bool claimed = _system->IsClaimed(dayIndex);
    const bool claimable = _system->CanClaim(dayIndex);
    slot.name = format::Fill("Day{0}", {dayIndex + 1});

    if (Text* day = PartOf<Text>(slot, "DayText")) day->SetText(format::Fill("Day {0}", {dayIndex + 1}));
    if (Image* icon = PartOf<Image>(slot, "Icon")) {
        const std::string name = IconOf(*reward);
        // Without an icon name, the slot keeps the image it already has.
        if (!name.empty()) icon->SetIcon(name);
    }
    if (Text* name = PartOf<Text>(slot, "Name")) name->SetText(reward->displayName);
    if (Text* quantity = PartOf<Text>(slot, "Quantity"))
        quantity->SetText("×" + format::Fill("{0:N0}", {static_cast<int64_t>(reward->quantity)}));
    if (Image* frame = PartOf<Image>(slot, "Frame")) {
        const Color color = claimed ? claimedFrameColor : claimable ? claimableFrameColor : lockedFrameColor;
        frame->borderColor = color;
    }
    ShowPart(slot, "ClaimedOverlay", claimed);
    ShowPart(slot, "ClaimedText", claimed);
    ShowPart(slot, "LockedText", !claimed && !claimable);
    if (Text* text = PartOf<Text>(slot, "ClaimedText")) text->SetText("Claimed");
    if (Object* buttonObject = slot.FindDeep("ClaimButton")) {
        buttonObject->SetActive(claimable);
        if (Button* button = buttonObject->Get<Button>()) {
            // Slots are reused, so the handler of the previous draw must go, or one press would
            // claim once for every redraw.
            button->OnClick.UnsubscribeAll(*this);
            // A Ref is captured instead of the raw pointer, because the slot can be destroyed
            // while a claim is waiting.
            Ref<Button> handle = button;
            button->OnClick.Subscribe(this, [this, dayIndex, handle] { ClaimFromSlot(dayIndex, handle); });
            button->interactable = !_claimingAll;
        }
    }
}

void NewcomerCheckinUI::ClaimFromSlot(int dayIndex, Ref<Button> button) {
    NewcomerCheckinSystem* system = Bind();
    if (!system) return;
    // This must come before ClaimDay, which may refuse at once; disabling afterwards would undo
    // the callback and leave the button dead.
    if (button) button->interactable = false;
    system->ClaimDay(dayIndex, [button](bool paid) {
        // A paid day redraws its slot; a failed one gives its button back.
        if (!paid && button) button->interactable = true;
    });
}

// Claiming every open day

void NewcomerCheckinUI::ClaimAll() {
    if (!Bind() || _claimingAll) return;
    StartRoutine(ClaimAllRoutine());
}

Routine NewcomerCheckinUI::ClaimAllRoutine() {
    _claimingAll = true;
    if (claimAllButton) claimAllButton->interactable = false;
    // The bounds are read anew each round, since every reply may move the window. TotalDays is
    // needed too, because EligibleDay gives 0 for an empty calendar.
    for (int day = 0; _system && day <= _system->EligibleDay() && day < _system->TotalDays(); ++day) {
        if (!_system->CanClaim(day)) continue;
        auto result = std::make_shared<std::optional<bool>>();
        _system->ClaimDay(day, [result](bool paid) { *result = paid; });
        Ref<NewcomerCheckinSystem> system = _system;
        // The wait also ends when the system is destroyed; the result is then still empty and the
        // loop stops.
        co_await WaitUntil([result, system] { return result->has_value() || !system; });
        // The first failure ends the run, and so does a day the server had paid before, since that
        // answers false.
        if (!result->value_or(false)) break;
        co_await WaitRealSeconds(CLAIM_ALL_PAUSE_SECONDS);
    }
    // Cleared before Refresh, which would otherwise draw the claim buttons disabled.
    _claimingAll = false;
    Refresh();
}

} // namespace ostras
