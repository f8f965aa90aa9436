#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Math.h"

/// What the player's hands do, as the host reports it: fingers (a mouse is finger 0), the wheel, keys and typed
/// text. The host queues events as they arrive; at the start of each frame the interface takes them in order, so the
/// same events give the same frame in a window, in the play-test runner and in a test.
namespace ostras {

enum class Key : uint8_t {
    None,
    W,
    A,
    S,
    D,
    C,
    V,
    X,
    Z,
    Up,
    Down,
    Left,
    Right,
    Space,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Escape,
    Enter,
    Backspace,
    Delete,
    Tab,
    Home,
    End,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Count,
};

enum class PointerPhase : uint8_t { Down, Move, Up, Cancel };

struct PointerEvent {
    int finger = 0;
    Vec2 position;
    PointerPhase phase = PointerPhase::Down;
};

struct InputEvent {
    enum class Kind : uint8_t { Pointer, Wheel, KeyDown, KeyUp, Text };
    Kind kind = Kind::Pointer;
    PointerEvent pointer;
    /// For the wheel: lines scrolled, positive up, at `pointer.position`.
    Vec2 wheel;
    Key key = Key::None;
    std::string text;
};

class Input {
public:
    // The host's side.
    static void Push(InputEvent event) { _queue.push_back(std::move(event)); }
    static void PointerDown(int finger, Vec2 position);
    static void PointerMove(int finger, Vec2 position);
    static void PointerUp(int finger, Vec2 position);
    static void Wheel(Vec2 position, Vec2 lines);
    static void KeyDown(Key key);
    static void KeyUp(Key key);
    static void TypeText(std::string_view text);
    /// The drawable area in pixels; the interface lays itself out to it.
    static void SetScreenSize(Vec2 size) { _screen = size; }

    // The game's side.
    static Vec2 ScreenSize() { return _screen; }
    static bool Held(Key key) { return _held[static_cast<size_t>(key)]; }
    /// Went down during this frame's events.
    static bool Pressed(Key key) { return _pressed[static_cast<size_t>(key)]; }
    static bool ControlHeld() { return Held(Key::LeftControl) || Held(Key::RightControl); }
    static bool ShiftHeld() { return Held(Key::LeftShift) || Held(Key::RightShift); }

    /// Hands this frame's events to whoever dispatches them, who applies each to the key state as it comes to it,
    /// so that Ctrl is held for a V that follows it within the frame.
    static std::vector<InputEvent>& BeginFrame();
    /// The events BeginFrame handed out this frame: for what watches the hands without taking them, such as the
    /// sound of a press.
    static const std::vector<InputEvent>& FrameEvents() { return _frame; }
    static void Apply(const InputEvent& event);
    static void Reset();

private:
    static inline std::vector<InputEvent> _queue, _frame;
    static inline std::array<bool, static_cast<size_t>(Key::Count)> _held{}, _pressed{};
    static inline Vec2 _screen{1280.0f, 720.0f};
};

} // namespace ostras
