#include "game/stage/HoldButton.h"

#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"

namespace ostras {

void HoldButton::OnCreate() {
    _button = Owner().Get<Button>();
    // The button hears the finger; a press that turns into a drag is cancelled there, and the drag goes to the
    // scroll view above, so the repeat stops with the press.
    if (Button* button = _button.Get()) {
        button->OnDown.Subscribe(this, [this] { Press(); });
        button->OnUp.Subscribe(this, [this] { Lift(); });
    }
}

void HoldButton::OnDisable() {
    _isHeld = false;
}

void HoldButton::Press() {
    if (!_button || !_button->IsInteractable()) return;
    _holdTimer = _repeatTimer = _holdDuration = 0.0f;
    _isHeld = true;
}

void HoldButton::Lift() {
    _isHeld = false;
    _holdDuration = 0.0f;
}

void HoldButton::Update() {
    Button* button = _button.Get();
    if (!_isHeld || !button || !button->IsInteractable()) {
        // A button that stopped working stops the repeat until the next press.
        _isHeld = false;
        return;
    }
    const float frame = Time::RealDelta();
    _holdTimer += frame;
    if (_holdTimer < holdDelay) return;
    _holdDuration += frame;
    _repeatTimer += frame;
    const float t = accelerateTime > 0.0f ? Clamp01(_holdDuration / accelerateTime) : 1.0f;
    const float interval = repeatStart + t * (repeatFast - repeatStart);
    if (_repeatTimer >= interval) {
        _repeatTimer = 0.0f;
        button->Click();
    }
}

} // namespace ostras
