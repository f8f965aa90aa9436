/*
 * Sorts each SDL event into one of two paths: input for the game is appended to the caller's list,
 * while window and system events only change flags that Away, Minimized and CloseRequested read.
 * State carried between events decides what passes: the mouse button held, the fingers touching
 * and whether a field is being edited. SetSizes has to follow each change of the window, since
 * both mouse and finger positions are scaled by what it stored. SetEditing likewise has to be
 * current before the key events of a frame are translated.
 */
#include "host/window/EventTranslator.h"

#include <algorithm>

#include <SDL2/SDL.h>

namespace ostras {

// A window 800 points wide with a drawable of 1600 pixels gives a scale of 2, so a click at x =
// 100 lands on pixel 200. A side of zero points takes a scale of 1 instead of dividing by zero.
void EventTranslator::SetSizes(Vec2 windowPoints, Vec2 drawablePixels) {
    _drawable = drawablePixels;
    _pixelsPerPoint = {windowPoints.x > 0.0f ? drawablePixels.x / windowPoints.x : 1.0f,
                       windowPoints.y > 0.0f ? drawablePixels.y / windowPoints.y : 1.0f};
}

Vec2 EventTranslator::ToPixels(float x, float y) const {
    return {x * _pixelsPerPoint.x, y * _pixelsPerPoint.y};
}

// Looks the finger up by device and id together, as two devices may use the same id. A finger
// already known keeps its number, even on a second press.
int EventTranslator::FingerOf(int64_t device, int64_t finger, bool press) {
    const std::pair id{device, finger};
    auto found = std::ranges::find(_fingers, id, [](const auto& entry) { return entry.first; });
    if (found != _fingers.end()) return found->second;
    // A move or a lift whose press was not seen gets no number, and Translate drops it.
    if (!press) return -1;
    // With fingers 1 and 2 down, lifting 1 frees its number, and the next press takes 1 again, not
    // 3.
    int number = 1;
    while (std::ranges::any_of(_fingers, [number](const auto& entry) { return entry.second == number; })) ++number;
    _fingers.emplace_back(id, number);
    return number;
}

void EventTranslator::Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    auto pointer = [&out](int finger, Vec2 position, PointerPhase phase) {
        out.push_back({.kind = InputEvent::Kind::Pointer, .pointer = {finger, position, phase}});
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // A touch screen's fingers come as fingers below; SDL's copy of them as a mouse would count twice.
            const SDL_MouseButtonEvent& button = event.button;
            if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // Only a change of state passes, so the game gets presses and releases of finger 0
            // strictly in turn.
            if (down == _mouseDown) return;
            _mouseDown = down;
            pointer(0, ToPixels(static_cast<float>(button.x), static_cast<float>(button.y)),
                    down ? PointerPhase::Down : PointerPhase::Up);
            return;
        }
        case SDL_MOUSEMOTION:
            // The mouse moves finger 0 only while its button is down; plain hovering sends
            // nothing.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return;
            pointer(0, ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                    PointerPhase::Move);
            return;
        case SDL_MOUSEWHEEL: {
            const SDL_MouseWheelEvent& wheel = event.wheel;
            if (wheel.which == SDL_TOUCH_MOUSEID) return;
            // SDL marks a wheel whose direction the system has reversed; turning the sign back
            // gives the same meaning on both settings.
            const float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.push_back({.kind = InputEvent::Kind::Wheel,
                           .pointer = {0, ToPixels(static_cast<float>(wheel.mouseX), static_cast<float>(wheel.mouseY)),
                                       PointerPhase::Move},
                           .wheel = Vec2{wheel.preciseX, wheel.preciseY} * flip});
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& touch = event.tfinger;
            // Only a press may claim a number.
            const int finger = FingerOf(touch.touchId, touch.fingerId, event.type == SDL_FINGERDOWN);
            if (finger < 0) return;
            // SDL gives a finger's place as a share of the window.
            const Vec2 position{touch.x * _drawable.x, touch.y * _drawable.y};
            if (event.type == SDL_FINGERUP) {
                // The number is freed with the lift, or the list would grow and later fingers
                // would take ever higher numbers.
                std::erase_if(_fingers, [finger](const auto& entry) { return entry.second == finger; });
                pointer(finger, position, PointerPhase::Up);
            } else {
                pointer(finger, position, event.type == SDL_FINGERDOWN ? PointerPhase::Down : PointerPhase::Move);
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = KeyOf(event.key.keysym.scancode, event.key.keysym.sym);
            if (key == Key::None) return;
            // A release passes whether or not a field is being edited, so a key pressed before the
            // focus changed does not stay down.
            if (event.type == SDL_KEYUP) {
                out.push_back({.kind = InputEvent::Kind::KeyUp, .key = key});
                return;
            }
            // The first press is not marked as a repeat and passes. Of the repeats, a held
            // Backspace passes while editing, but a held Space does not.
            if (event.key.repeat && !(_editing && Repeats(key))) return;
            out.push_back({.kind = InputEvent::Kind::KeyDown, .key = key});
            return;
        }
        // Typed characters come apart from the keys: with text input on, pressing W gives both a
        // KeyDown and a Text.
        case SDL_TEXTINPUT: out.push_back({.kind = InputEvent::Kind::Text, .text = event.text.text}); return;
        case SDL_WINDOWEVENT:
            // Each cause of being away has a flag of its own, so a window both minimised and out
            // of focus stays away until both are undone.
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED: _minimized = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: _minimized = false; break;
                case SDL_WINDOWEVENT_HIDDEN: _hidden = true; break;
                case SDL_WINDOWEVENT_SHOWN: _hidden = false; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: _focused = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: _focused = true; break;
                case SDL_WINDOWEVENT_CLOSE: _closeRequested = true; break;
                default: break;
            }
            return;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: _systemBackground = true; return;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: _systemBackground = false; return;
        // Nothing in this class clears the flag, so a request to close holds through whatever
        // events follow it.
        case SDL_QUIT:
        case SDL_APP_TERMINATING: _closeRequested = true; return;
        default: return;
    }
}

Key EventTranslator::KeyOf(int scancode, int keycode) {
    // Where the hand rests to move comes first: on a layout that prints Z where W is, that key still walks forward.
    switch (scancode) {
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_D: return Key::D;
        default: break;
    }
    // By the printed letter: on a German layout the key marked Z sits where Y is on an American
    // one, and still gives Key::Z.
    switch (keycode) {
        case SDLK_c: return Key::C;
        case SDLK_v: return Key::V;
        case SDLK_x: return Key::X;
        case SDLK_z: return Key::Z;
        default: break;
    }
    // By place again: on a French layout the top row prints digits only with Shift, yet its first
    // key still gives Digit1.
    switch (scancode) {
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_1: return Key::Digit1;
        case SDL_SCANCODE_2: return Key::Digit2;
        case SDL_SCANCODE_3: return Key::Digit3;
        case SDL_SCANCODE_4: return Key::Digit4;
        default: return Key::None;
    }
}

// Letters are left out because a held letter repeats through SDL's text events instead.
bool EventTranslator::Repeats(Key key) {
    switch (key) {
        case Key::Backspace:
        case Key::Delete:
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down: return true;
        default: return false;
    }
}

} // namespace ostras
