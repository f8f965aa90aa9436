#pragma once

#include "base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Pointer.h"

/// The play screen's movement stick: a round base and a knob that follows the finger. A finger down or dragging on
/// the base points the hero, as far as `maxRadius` from the centre for a full walk; lifting it brings the knob home
/// and the hero to a halt. On a desktop WASD and the arrow keys drive the same stick while no finger is on it. The
/// stick keeps no dead zone of its own: the hero ignores a direction of length 0.1 or less.
namespace ostras {

class UiRect;

class MobileJoystick : public Component, public PointerTarget {
public:
    /// The knob, moved with the finger; the direction works without one.
    Ref<UiRect> knob;
    /// The largest offset of the knob from the centre, in canvas units.
    float maxRadius = 80.0f;

    /// Length 0..1: x to the right, y up the screen.
    Vec2 Direction() const { return _input; }
    /// A finger is on the stick.
    bool Held() const { return _finger >= 0; }

    void OnPointerDown(const PointerData& data) override;
    bool OnBeginDrag(const PointerData& data) override;
    /// The knob follows the finger from its first move.
    bool DragsAtOnce() const override { return true; }
    void OnDrag(const PointerData& data) override;
    void OnEndDrag(const PointerData& data) override;
    void OnPointerUp(const PointerData& data, bool cancelled) override;

private:
    void OnCreate() override;
    void OnDisable() override;
    void Update() override;

    /// Points the stick at `position`, in canvas units.
    void Point(Vec2 position);
    void Release();
    void ShowKnob(Vec2 offset);
    /// The direction the held keys give, of length 0 or 1.
    static Vec2 KeyDirection();

    Ref<UiRect> _baseRect;
    Vec2 _input{0.0f, 0.0f};
    int _finger = -1;
    bool _keysDriving = false;
};

} // namespace ostras
