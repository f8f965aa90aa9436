#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "base/Math.h"
#include "engine/ui/Input.h"

union SDL_Event;

namespace ostras {

/// Turns SDL's events into the game's input. The mouse's left button is finger 0, and each finger on a touch screen
/// takes the lowest free number from 1, so the interface sees one kind of finger. Positions go from the window's
/// points to the drawable's pixels, which a high-density screen makes more of. A held key repeats only the keys
/// that edit text, and only while a field has the keyboard, so that holding a key never presses its control again.
/// Window events say instead whether the game is away (minimised, hidden, out of focus, or sent back by the
/// system) and whether the player closed it.
class EventTranslator {
public:
    /// The window's size in points and its drawable's in pixels.
    void SetSizes(Vec2 windowPoints, Vec2 drawablePixels);
    /// Whether a field has the keyboard now.
    void SetEditing(bool editing) { _editing = editing; }
    /// Appends what `event` means to the game, if anything.
    void Translate(const SDL_Event& event, std::vector<InputEvent>& out);

    bool Away() const { return _minimized || _hidden || !_focused || _systemBackground; }
    bool Minimized() const { return _minimized || _hidden; }
    bool CloseRequested() const { return _closeRequested; }

    /// The game's key for a key of the keyboard, or Key::None. Most go by where the key is, so that the hand rests
    /// on WASD and the digits on any layout; the letters of shortcuts (Ctrl+V) go by what the key says.
    static Key KeyOf(int scancode, int keycode);
    /// Keys that repeat while held in a field that is being edited.
    static bool Repeats(Key key);

private:
    Vec2 ToPixels(float x, float y) const;
    /// The game's number for a touching finger; a press gives it one, -1 when it has none.
    int FingerOf(int64_t device, int64_t finger, bool press);

    Vec2 _pixelsPerPoint{1.0f, 1.0f};
    Vec2 _drawable{1280.0f, 720.0f};
    bool _editing = false;
    bool _mouseDown = false;
    /// (device, finger) of SDL's, and the game's number for it.
    std::vector<std::pair<std::pair<int64_t, int64_t>, int>> _fingers;
    bool _minimized = false;
    bool _hidden = false;
    bool _focused = true;
    bool _systemBackground = false;
    bool _closeRequested = false;
};

} // namespace ostras
