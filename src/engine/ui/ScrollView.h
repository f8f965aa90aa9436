#pragma once

#include "engine/ui/Pointer.h"

/// A window onto a list or a page longer than itself. Its own object is the viewport, which clips what it holds;
/// `content` is the child that holds the rows, anchored at the viewport's top-left corner with its pivot there, and
/// sized by them (fitHeight for a list, fitWidth for a strip). A finger drags it along its axes and a flick sends it
/// gliding on, slowing down, until an end stops it; dragged past an end it gives a little under the finger and springs
/// back when let go. The wheel scrolls it. Scrolling only moves the viewport's `childOffset`, which changes where the
/// rows are drawn and touched but not how they are laid out. A small move on a row's button is still a tap; only a
/// longer one becomes the list's drag.
namespace ostras {

class UiRect;

class ScrollView : public Component, public PointerTarget {
public:
    Ref<UiRect> content;
    bool vertical = true;
    bool horizontal = false;
    /// The share of its speed that a glide keeps after a second.
    float decelerationRate = 0.135f;
    /// Canvas units per line of the wheel.
    float wheelStep = 60.0f;

    /// How far it is scrolled, in canvas units from the start (the top, the left).
    Vec2 Position() const { return _position; }
    void SetPosition(Vec2 position);
    /// 0 at the start and 1 at the end, per axis; 0 where the content fits.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    void ScrollToStart();
    /// Scrolls the least that brings a rectangle inside the content into view (its start, if it is too long).
    void ScrollIntoView(const UiRect& target);
    /// How far it can scroll on each axis: the content's length beyond the viewport's, as last laid out.
    Vec2 Extent() const;
    /// In canvas units a second, while it glides or is dragged.
    Vec2 Velocity() const { return _velocity; }
    bool IsDragging() const { return _dragging; }

    void OnPointerDown(const PointerData& data) override;
    bool OnBeginDrag(const PointerData& data) override;
    void OnDrag(const PointerData& data) override;
    void OnEndDrag(const PointerData& data) override;
    bool OnWheel(const PointerData& data, Vec2 lines) override;

private:
    void OnCreate() override;
    void LateUpdate() override;
    bool Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }
    /// Within 0..extent on each scrolling axis, and nothing on the others.
    Vec2 Clamped(Vec2 position) const;
    void Apply();

    Vec2 _position{0.0f, 0.0f};
    Vec2 _velocity{0.0f, 0.0f};
    Vec2 _lastPosition{0.0f, 0.0f};
    /// Where the finger and the content were when the drag began, so that the content follows the finger exactly.
    Vec2 _dragFinger{0.0f, 0.0f};
    Vec2 _dragFrom{0.0f, 0.0f};
    int _finger = 0;
    bool _dragging = false;
};

} // namespace ostras
