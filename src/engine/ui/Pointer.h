#pragma once

#include <string_view>
#include <vector>

#include "base/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Input.h"

/// Touches, the wheel and keys reaching the controls. A finger goes to the control in front where it lands and
/// stays with it until it lifts (several fingers at once, each to its own). A finger that moves away far enough is
/// a drag: the pressed control keeps it if it wants drags, or it goes to the nearest control above that does (a
/// scroll view), and the press is cancelled. A key bound to a control works it as a finger on its centre would, so
/// a covered control ignores its key too.
namespace ostras {

class Object;

/// Where a finger is, in canvas units.
struct PointerData {
    int finger = 0;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;
};

/// What a control implements to hear fingers. Implemented by components.
class PointerTarget {
public:
    virtual void OnPointerDown(const PointerData&) {}
    /// `cancelled` when the finger lifted elsewhere or the press became someone's drag.
    virtual void OnPointerUp(const PointerData&, bool /*cancelled*/) {}
    virtual void OnTap(const PointerData&) {}
    /// True to take the drag; false hands it to the nearest control above that takes it.
    virtual bool OnBeginDrag(const PointerData&) { return false; }
    /// A control that follows the finger from its first move, such as a stick, rather than once it has moved far
    /// enough to be a drag.
    virtual bool DragsAtOnce() const { return false; }
    virtual void OnDrag(const PointerData&) {}
    virtual void OnEndDrag(const PointerData&) {}
    /// True when the wheel was used; otherwise it goes on up.
    virtual bool OnWheel(const PointerData&, Vec2 /*lines*/) { return false; }

protected:
    ~PointerTarget() = default;
};

/// What takes keys and typed text while it has the focus: an input field.
class KeyboardTarget {
public:
    virtual void OnKey(Key) {}
    virtual void OnText(std::string_view) {}
    virtual void OnFocusLost() {}

protected:
    ~KeyboardTarget() = default;
};

/// Binds a key to the control on its object.
class KeyBinding : public Component {
public:
    Key key = Key::None;

private:
    void OnEnable() override;
    void OnDisable() override;
};

class Pointers {
public:
    /// How far a finger moves, in canvas units, before its press becomes a drag.
    static constexpr float DRAG_THRESHOLD = 10.0f;

    static void Dispatch(const std::vector<InputEvent>& events);

    /// Gives the keyboard to a component that is a KeyboardTarget; null takes it away.
    static void SetFocus(Component* target);
    static Component* Focus();
    /// Whether a finger is down on this control now.
    static bool IsPressed(const Component& control);
    static void Reset();

private:
    struct Finger {
        int id = 0;
        Ref<Component> pressed;
        Ref<Component> dragging;
        Vec2 pressPosition;
        Vec2 last;
        bool dragRefused = false;
    };

    friend class KeyBinding;

    static void Down(int finger, Vec2 screen);
    static void Move(int finger, Vec2 screen);
    static void Up(int finger, Vec2 screen);
    static void Wheel(Vec2 screen, Vec2 lines);
    static void KeyDown(Key key);
    static void KeyUp(Key key);
    static Finger* Find(int finger);

    static inline std::vector<Finger> _fingers;
    static inline Ref<Component> _focus;
    static inline std::vector<Ref<KeyBinding>> _bindings;
    static inline std::vector<std::pair<Key, Vec2>> _keysDown;
};

} // namespace ostras
