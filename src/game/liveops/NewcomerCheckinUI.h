#pragma once

#include <functional>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

/// The newcomer check-in on the play screen: the button on the overlay, with a red dot while a day waits to be
/// claimed, and the calendar it opens, one slot a day, each claimed by its own button or all together. The button
/// shows once the tutorial has opened the check-in (at once without a tutorial) and goes for good once every day is
/// claimed. Opening the calendar asks the server for its window and claims, and redraws when they come.
///
/// A slot is made by `slotTemplate` and read by the names of its parts: "DayText", "Icon", "Name", "Quantity",
/// "Frame" (an image whose edge takes the day's colour), "ClaimedOverlay", "ClaimedText", "LockedText" (a day still to
/// come) and "ClaimButton". A part the template lacks is passed over.
namespace ostras {

class Button;
class NewcomerCheckinSystem;
class TutorialQuestManager;
class Object;

class NewcomerCheckinUI : public Component {
public:
    /// Between two days of a claim of all.
    static constexpr double CLAIM_ALL_PAUSE_SECONDS = 0.2;

    Ref<Button> hudButton;
    Ref<Object> hudButtonObj;
    Ref<Object> notificationDot;
    Ref<Object> panel;
    Ref<Button> closeButton;
    Ref<Object> gridContainer;
    /// Makes one day's slot under the container.
    std::function<Object&(Object& container)> slotTemplate;
    Ref<Button> claimAllButton;
    /// Shown while a claim waits on the server.
    Ref<Object> waitVeil;
    Color claimableFrameColor{1.0f, 0.85f, 0.2f, 1.0f};
    Color claimedFrameColor{0.4f, 0.4f, 0.4f, 1.0f};
    Color lockedFrameColor{0.3f, 0.3f, 0.3f, 1.0f};

    void OpenPanel();
    void ClosePanel();
    bool IsOpen() const;
    void Refresh();
    void RefreshHUDButton();
    void ClaimAll();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Initialise();
    /// Redraws the button whenever the tutorial moves on, while enabled.
    void ListenToTutorial();
    /// The system, once it exists.
    NewcomerCheckinSystem* Bind();
    Routine BindRoutine();
    Routine ClaimAllRoutine();
    void RebuildGrid();
    void DrawSlot(Object& slot, int dayIndex);
    void ClaimFromSlot(int dayIndex, Ref<Button> button);

    Ref<NewcomerCheckinSystem> _system;
    Ref<TutorialQuestManager> _tutorialManager;
    bool _initialised = false;
    bool _claimingAll = false;
    SubscriptionId _changed = 0;
    SubscriptionId _tutorial = 0;
};

} // namespace ostras
