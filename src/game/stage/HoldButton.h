#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// Press and hold to repeat: on a button's object, it clicks the button again and again while a finger stays on it,
/// faster the longer it stays, so that fifty upgrades need not be fifty taps. The ordinary click on release still
/// comes from the button. A finger that starts a drag on it scrolls the list around it instead and repeats nothing.
/// It keeps real time, so that a slowed or paused game does not slow it.
namespace ostras {

class Button;

class HoldButton : public Component {
public:
    /// Real seconds: the wait before the first repeat, the first interval and the fastest, and how long the
    /// repeats take to get from the one to the other.
    float holdDelay = 0.4f;
    float repeatStart = 0.15f;
    float repeatFast = 0.03f;
    float accelerateTime = 2.0f;

    bool IsHeld() const { return _isHeld; }

private:
    void OnCreate() override;
    void OnDisable() override;
    void Update() override;

    void Press();
    void Lift();

    Ref<Button> _button;
    bool _isHeld = false;
    float _holdTimer = 0.0f;
    float _repeatTimer = 0.0f;
    float _holdDuration = 0.0f;
};

} // namespace ostras
