#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

/// The idle reward on the play screen: a button with the time since the last claim and the gold waiting, a pop-up
/// that shows what waits and claims it, and a short "claimed" note afterwards. It only shows and forwards; the idle
/// reward system keeps the clock and the server pays. Every reference may be missing, and the widget works with
/// whatever its layout gives it.
namespace ostras {

class Button;
class IdleRewardSystem;
class Object;
class Text;

class IdleRewardUI : public Component {
public:
    static constexpr double FEEDBACK_SECONDS = 2.0;

    Ref<Button> hudButton;
    Ref<Text> hudTimerText;
    Ref<Text> hudGoldPreview;
    Ref<Object> claimPopup;
    Ref<Button> claimButton;
    Ref<Button> closeButton;
    Ref<Text> popupTimerText;
    Ref<Text> popupGoldText;
    Ref<Text> popupExpText;
    Ref<Object> claimedFeedback;
    Ref<Text> claimedGoldText;
    Ref<Text> claimedExpText;
    /// Shown over the pop-up while a claim waits on the server.
    Ref<Object> busyVeil;

    void OpenPopup();
    /// The tutorial's guide opens the pop-up this way.
    void OpenFromGuide() { OpenPopup(); }
    void ClosePopup();
    void OnClaim();
    void HideFeedback();

    bool ClaimInFlight() const { return _claimInFlight; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void Update() override;

private:
    void Initialise();
    Routine BindWhenReady();
    void RefreshPopup();
    void ClaimEnded(bool success, int64_t gold, int64_t exp);
    void SetClaimInFlight(bool inFlight);

    Ref<IdleRewardSystem> _system;
    bool _initialised = false;
    bool _claimInFlight = false;
    RoutineHandle _feedbackHide;
};

} // namespace ostras
