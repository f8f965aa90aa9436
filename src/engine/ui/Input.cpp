/*
 * Collects the host's events in a queue and hands them over one frame at a time. Key state changes
 * only when the dispatcher applies an event, not when it is pushed.
 */
#include "engine/ui/Input.h"

namespace ostras {

void Input::PointerDown(int finger, Vec2 position) {
    Push({.kind = InputEvent::Kind::Pointer, .pointer = {finger, position, PointerPhase::Down}});
}

void Input::PointerMove(int finger, Vec2 position) {
    Push({.kind = InputEvent::Kind::Pointer, .pointer = {finger, position, PointerPhase::Move}});
}

void Input::PointerUp(int finger, Vec2 position) {
    Push({.kind = InputEvent::Kind::Pointer, .pointer = {finger, position, PointerPhase::Up}});
}

void Input::Wheel(Vec2 position, Vec2 lines) {
    Push({.kind = InputEvent::Kind::Wheel, .pointer = {0, position, PointerPhase::Move}, .wheel = lines});
}

void Input::KeyDown(Key key) {
    Push({.kind = InputEvent::Kind::KeyDown, .key = key});
}

void Input::KeyUp(Key key) {
    Push({.kind = InputEvent::Kind::KeyUp, .key = key});
}

void Input::TypeText(std::string_view text) {
    Push({.kind = InputEvent::Kind::Text, .text = std::string(text)});
}

std::vector<InputEvent>& Input::BeginFrame() {
    _frame.clear();
    // Swapping with the cleared list empties the queue, so events pushed during the frame wait for
    // the next one. Held keys carry over; presses do not.
    _frame.swap(_queue);
    _pressed.fill(false);
    return _frame;
}

void Input::Apply(const InputEvent& event) {
    const auto key = static_cast<size_t>(event.key);
    if (event.kind == InputEvent::Kind::KeyDown) {
        // A repeated KeyDown of a held key is no new press, yet a press earlier in the frame is
        // kept: down, down leaves it true.
        _pressed[key] = _pressed[key] || !_held[key];
        _held[key] = true;
    } else if (event.kind == InputEvent::Kind::KeyUp) {
        _held[key] = false;
    }
}

void Input::Reset() {
    _queue.clear();
    _frame.clear();
    _held.fill(false);
    _pressed.fill(false);
}

} // namespace ostras
