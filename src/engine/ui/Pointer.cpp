/*
 * Routes a batch of input events, in order, to the controls they concern. Fingers and bound keys
 * share one path: a key becomes a made-up finger that goes through Down and Up like a touch. The
 * static lists carry a press from one event to the next, holding controls by references that are
 * tested again where a callback may have ended one. Hit tests work in screen units, while the
 * controls are told canvas units.
 */
#include "engine/ui/Pointer.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

namespace ostras {
namespace {

/// Key presses work their control as fingers numbered from here.
constexpr int KEY_FINGERS = 1000;

Vec2 ToCanvas(Vec2 screen) {
    return screen / Ui::Scale();
}

PointerTarget* AsTarget(Component& component) {
    if (!component.IsActiveAndEnabled()) return nullptr;
    return dynamic_cast<PointerTarget*>(&component);
}

/// The first control on `object` or above it that `accept` takes.
template <class Accept>
Component* FindUp(Object* object, Accept accept) {
    // `accept` may itself be the offer, as with OnBeginDrag and OnWheel, so the walk calls it on
    // one control at a time and stops at the first that agrees.
    for (; object; object = object->Parent())
        for (int i = 0; i < object->ComponentCount(); ++i) {
            Component& component = object->ComponentAt(i);
            if (PointerTarget* target = AsTarget(component); target && accept(*target)) return &component;
        }
    return nullptr;
}

// Expects a component that FindUp returned, so the cast succeeds. It does not ask whether the
// control is still enabled: one disabled during a press still hears how the press ends.
PointerTarget& TargetOf(Component& component) {
    return *dynamic_cast<PointerTarget*>(&component);
}

// A hit on something inside the control, such as its label, counts as a hit on the control.
bool Within(const Object* hit, const Object& control) {
    return hit && (hit == &control || hit->IsChildOf(control));
}

} // namespace

// The list keeps the order of enabling, and KeyDown searches it from the back, so the binding
// enabled last is tried first.
void KeyBinding::OnEnable() {
    Pointers::_bindings.emplace_back(this);
}

void KeyBinding::OnDisable() {
    std::erase_if(Pointers::_bindings, [this](const auto& binding) { return !binding || binding.Get() == this; });
}

void Pointers::Dispatch(const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) {
        Input::Apply(event);
        switch (event.kind) {
            case InputEvent::Kind::Pointer:
                switch (event.pointer.phase) {
                    case PointerPhase::Down: Down(event.pointer.finger, event.pointer.position); break;
                    case PointerPhase::Move: Move(event.pointer.finger, event.pointer.position); break;
                    case PointerPhase::Up:
                    case PointerPhase::Cancel: Up(event.pointer.finger, event.pointer.position); break;
                }
                break;
            case InputEvent::Kind::Wheel: Wheel(event.pointer.position, event.wheel); break;
            case InputEvent::Kind::KeyDown: KeyDown(event.key); break;
            case InputEvent::Kind::KeyUp: KeyUp(event.key); break;
            case InputEvent::Kind::Text:
                // SetFocus stores nothing but keyboard targets, so the cast needs no check.
                if (Component* focus = Focus()) dynamic_cast<KeyboardTarget*>(focus)->OnText(event.text);
                break;
        }
    }
}

Pointers::Finger* Pointers::Find(int finger) {
    auto found = std::ranges::find(_fingers, finger, &Finger::id);
    return found == _fingers.end() ? nullptr : &*found;
}

void Pointers::Down(int finger, Vec2 screen) {
    // A second press of a finger that is already down ends the first, which keeps one entry for
    // each id.
    if (Find(finger)) Up(finger, screen);
    Object* hit = Ui::HitTest(screen);
    // The focus goes before the new control hears its press, so an edit has ended by the time that
    // control acts.
    if (Component* focus = Focus(); focus && !Within(hit, focus->Owner())) SetFocus(nullptr);
    const Vec2 at = ToCanvas(screen);
    Component* pressed = FindUp(hit, [](PointerTarget&) { return true; });
    // Recorded before the callback, so IsPressed is already true inside OnPointerDown.
    _fingers.push_back({.id = finger, .pressed = pressed, .pressPosition = at, .last = at});
    if (pressed) TargetOf(*pressed).OnPointerDown({finger, at, at, ZERO});
}

void Pointers::Move(int finger, Vec2 screen) {
    Finger* state = Find(finger);
    if (!state) return;
    const Vec2 at = ToCanvas(screen);
    const PointerData data{finger, at, state->pressPosition, at - state->last};
    state->last = at;
    // Pressed at (50, 50), a finger at (50, 58) is still a press, and at (50, 62) it has passed
    // the threshold of 10. If nobody takes the drag, `dragRefused` stops the question being asked
    // again for this press, which can then still end as a tap.
    if (!state->dragging && !state->dragRefused && state->pressed &&
        (Distance(Vec3(at, 0.0f), Vec3(state->pressPosition, 0.0f)) > DRAG_THRESHOLD ||
         TargetOf(*state->pressed).DragsAtOnce())) {
        // The search starts at the pressed control, which gets the first choice.
        Component* taker =
            FindUp(&state->pressed->Owner(), [&](PointerTarget& target) { return target.OnBeginDrag(data); });
        if (!taker) {
            state->dragRefused = true;
        } else {
            if (taker != state->pressed.Get()) {
                TargetOf(*state->pressed).OnPointerUp(data, true);
                // With the press forgotten, Up sends this control neither a second OnPointerUp nor
                // a tap.
                state->pressed.Reset();
            }
            state->dragging = taker;
        }
    }
    // The move that starts a drag is also its first OnDrag.
    if (state->dragging) TargetOf(*state->dragging).OnDrag(data);
}

void Pointers::Up(int finger, Vec2 screen) {
    Finger* state = Find(finger);
    if (!state) return;
    const Vec2 at = ToCanvas(screen);
    const PointerData data{finger, at, state->pressPosition, at - state->last};
    // Copied and removed before any callback: `state` points into the list and is no longer valid
    // after the erase, and IsPressed is already false when the control hears the finger lift.
    const Finger ended = *state;
    std::erase_if(_fingers, [finger](const Finger& f) { return f.id == finger; });
    if (ended.dragging) {
        TargetOf(*ended.dragging).OnEndDrag(data);
        if (ended.pressed && ended.pressed != ended.dragging) TargetOf(*ended.pressed).OnPointerUp(data, true);
        return;
    }
    if (!ended.pressed) return;
    const bool over = Within(Ui::HitTest(screen), ended.pressed->Owner());
    TargetOf(*ended.pressed).OnPointerUp(data, !over);
    // `pressed` is tested again because OnPointerUp may have destroyed the control.
    if (over && ended.pressed) TargetOf(*ended.pressed).OnTap(data);
}

void Pointers::Wheel(Vec2 screen, Vec2 lines) {
    const Vec2 at = ToCanvas(screen);
    FindUp(Ui::HitTest(screen), [&](PointerTarget& target) { return target.OnWheel({0, at, at, ZERO}, lines); });
}

void Pointers::KeyDown(Key key) {
    // While something has the focus it gets every key press, and bindings do not fire.
    if (Component* focus = Focus()) {
        dynamic_cast<KeyboardTarget*>(focus)->OnKey(key);
        return;
    }
    // The front-most bound control that a finger on its centre would reach.
    std::erase_if(_bindings, [](const auto& binding) { return !binding; });
    for (auto it = _bindings.rbegin(); it != _bindings.rend(); ++it) {
        KeyBinding& binding = **it;
        UiRect* rect = binding.Owner().Get<UiRect>();
        if (binding.key != key || !binding.IsActiveAndEnabled() || !rect || !rect->Shown()) continue;
        const Vec2 centre = rect->ScreenArea().Center();
        // A covered control is passed over, and the search goes on to other bindings of the same
        // key.
        if (!Within(Ui::HitTest(centre), binding.Owner())) continue;
        const int finger = KEY_FINGERS + static_cast<int>(key);
        // The point is kept so that KeyUp lifts the finger where it went down, even if the control
        // has moved since.
        _keysDown.emplace_back(key, centre);
        Down(finger, centre);
        return;
    }
}

// Does nothing for a key that pressed no binding. The focus is not consulted, so a control pressed
// by key is released even if a field has taken the keyboard meanwhile.
void Pointers::KeyUp(Key key) {
    auto down = std::ranges::find(_keysDown, key, &std::pair<Key, Vec2>::first);
    if (down == _keysDown.end()) return;
    const Vec2 centre = down->second;
    _keysDown.erase(down);
    Up(KEY_FINGERS + static_cast<int>(key), centre);
}

void Pointers::SetFocus(Component* target) {
    Component* old = Focus();
    // Set even when unchanged: a focus that went inactive is otherwise kept, and would return with its control.
    _focus = target && dynamic_cast<KeyboardTarget*>(target) ? Ref<Component>(target) : Ref<Component>();
    // Called after `_focus` has changed, so a handler that asks for the focus sees the new one,
    // and one that clears it does not call itself again.
    if (old && old != target) dynamic_cast<KeyboardTarget*>(old)->OnFocusLost();
}

Component* Pointers::Focus() {
    Component* focus = _focus.Get();
    return focus && focus->IsActiveAndEnabled() ? focus : nullptr;
}

// A control whose press was handed to another's drag no longer counts.
bool Pointers::IsPressed(const Component& control) {
    return std::ranges::any_of(_fingers, [&](const Finger& finger) { return finger.pressed.Get() == &control; });
}

// Forgets everything without telling the controls: no OnPointerUp, OnEndDrag or OnFocusLost is
// raised.
void Pointers::Reset() {
    _fingers.clear();
    _focus.Reset();
    _bindings.clear();
    _keysDown.clear();
}

} // namespace ostras
