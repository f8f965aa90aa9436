#include "game/hero/MobileJoystick.h"

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiRect.h"
#include "game/hero/PlayerController.h"

namespace ostras {

void MobileJoystick::OnCreate() {
    _baseRect = Owner().Get<UiRect>();
}

void MobileJoystick::OnDisable() {
    Release();
}

void MobileJoystick::OnPointerDown(const PointerData& data) {
    _finger = data.finger;
    _keysDriving = false;
    Point(data.position);
}

bool MobileJoystick::OnBeginDrag(const PointerData& data) {
    // A drag that starts on the stick is the stick's, never a scroll of something under it.
    return data.finger == _finger;
}

void MobileJoystick::OnDrag(const PointerData& data) {
    if (data.finger == _finger) Point(data.position);
}

void MobileJoystick::OnEndDrag(const PointerData& data) {
    if (data.finger == _finger) Release();
}

void MobileJoystick::OnPointerUp(const PointerData& data, bool) {
    if (data.finger == _finger) Release();
}

void MobileJoystick::Point(Vec2 position) {
    // A stick that is not on a canvas has no place to measure the finger from.
    if (!_baseRect || !Owner().GetInParent<Canvas>() || maxRadius <= 0.0f) return;
    Vec2 offset = position - _baseRect->Area().Center();
    const float length = glm::length(offset);
    if (length > maxRadius) offset *= maxRadius / length;
    _input = offset / maxRadius;
    // Canvas y grows down the screen; the stick's up is the hero's forward.
    _input.y = -_input.y;
    ShowKnob(offset);
}

void MobileJoystick::Release() {
    _finger = -1;
    _keysDriving = false;
    _input = {0.0f, 0.0f};
    ShowKnob({0.0f, 0.0f});
}

void MobileJoystick::ShowKnob(Vec2 offset) {
    UiRect* moved = knob.Get();
    if (!moved) return;
    const Vec2 size = moved->offsetMax - moved->offsetMin;
    moved->anchorMin = moved->anchorMax = {0.5f, 0.5f};
    moved->offsetMin = offset - size * 0.5f;
    moved->offsetMax = offset + size * 0.5f;
}

Vec2 MobileJoystick::KeyDirection() {
    Vec2 direction{0.0f, 0.0f};
    if (Input::Held(Key::W) || Input::Held(Key::Up)) direction.y += 1.0f;
    if (Input::Held(Key::S) || Input::Held(Key::Down)) direction.y -= 1.0f;
    if (Input::Held(Key::D) || Input::Held(Key::Right)) direction.x += 1.0f;
    if (Input::Held(Key::A) || Input::Held(Key::Left)) direction.x -= 1.0f;
    const float length = glm::length(direction);
    return length > 0.0f ? direction / length : direction;
}

void MobileJoystick::Update() {
    // Keys drive the stick only while no finger does, and only while no field has the keyboard for typing.
    if (!Held()) {
        const Vec2 keys = Pointers::Focus() ? Vec2(0.0f, 0.0f) : KeyDirection();
        if (keys != Vec2(0.0f, 0.0f)) {
            _keysDriving = true;
            _input = keys;
            ShowKnob(Vec2(keys.x, -keys.y) * maxRadius);
        } else if (_keysDriving) {
            Release();
        }
    }
    // The hero turns the direction by the camera's yaw; on the automatic battle it walks by itself.
    if (PlayerController* hero = PlayerController::Instance.Get(); hero && !hero->autoAttack)
        hero->SetMoveInput(_input.x, _input.y);
}

} // namespace ostras
