#pragma once

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/paint/Rect.h"

/// Something an interface object shows: an image or a text. It draws into its object's rectangle, and unless it is
/// not `touchable` it takes the touches that land on it, for its object's controls or, when there are none, to
/// keep them from whatever lies under it.
namespace ostras {

class DrawList;

class Graphic : public Component {
public:
    Color color = WHITE;
    bool touchable = true;

    /// A control's state shown on its graphic (pressed, disabled), multiplied into the colour.
    void SetStateTint(Color tint) { _stateTint = tint; }

    /// `area` is the rectangle in screen pixels, `scale` the screen pixels per canvas unit, `opacity` what the
    /// opacity groups above it leave.
    virtual void Paint(DrawList& list, const Rect& area, float scale, float opacity) = 0;

protected:
    Color Tinted() const { return color * _stateTint; }
    Color StateTint() const { return _stateTint; }

private:
    Color _stateTint = WHITE;
};

/// Fades everything under its object, and can keep touches from reaching it or its controls from working.
class OpacityGroup : public Component {
public:
    float opacity = 1.0f;
    /// When false, touches pass through the group to what lies under it.
    bool blocksTouches = true;
    /// When false, the controls under it show as disabled and ignore touches.
    bool interactable = true;
};

} // namespace ostras
