#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/UiRect.h"

namespace ostras {
namespace {

/// How stiffly a drag past an end resists: the further, the less the content follows, never beyond a viewport.
constexpr float RUBBER = 0.55f;
/// How fast the content springs back from past an end, in seconds to cover about two thirds of the way.
constexpr float SPRING_SECONDS = 0.08f;
/// A glide slower than this, in canvas units a second, stops.
constexpr float STOP_SPEED = 10.0f;

/// How far the content shows past an end when the finger has gone `beyond` past it, in a viewport of `length`.
float Stretched(float beyond, float length) {
    if (length <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (beyond * RUBBER / length + 1.0f)) * length;
}

/// The inverse: how far the finger must go past an end to show the content `shown` past it.
float Unstretched(float shown, float length) {
    if (length <= 0.0f) return 0.0f;
    return length / RUBBER * (1.0f / (1.0f - std::min(shown / length, 0.99f)) - 1.0f);
}

} // namespace

void ScrollView::OnCreate() {
    if (UiRect* viewport = Owner().Get<UiRect>()) viewport->clipChildren = true;
}

Vec2 ScrollView::Extent() const {
    const UiRect* viewport = Owner().Get<UiRect>();
    const UiRect* inside = content.Get();
    if (!viewport || !inside) return {0.0f, 0.0f};
    const Rect& view = viewport->Area();
    const Rect& area = inside->Area();
    return {std::max(0.0f, area.Right() - view.Right()), std::max(0.0f, area.Bottom() - view.Bottom())};
}

Vec2 ScrollView::Clamped(Vec2 position) const {
    const Vec2 extent = Extent();
    return {Scrolls(0) ? Clamp(position.x, 0.0f, extent.x) : 0.0f,
            Scrolls(1) ? Clamp(position.y, 0.0f, extent.y) : 0.0f};
}

void ScrollView::Apply() {
    if (UiRect* viewport = Owner().Get<UiRect>()) viewport->childOffset = -_position;
}

void ScrollView::SetPosition(Vec2 position) {
    if (std::isnan(position.x) || std::isnan(position.y)) return;
    _position = _lastPosition = Clamped(position);
    _velocity = {0.0f, 0.0f};
    Apply();
}

Vec2 ScrollView::NormalizedPosition() const {
    const Vec2 extent = Extent();
    return {extent.x > 0.0f ? Clamp01(_position.x / extent.x) : 0.0f,
            extent.y > 0.0f ? Clamp01(_position.y / extent.y) : 0.0f};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    SetPosition(Extent() * Vec2(Clamp01(position.x), Clamp01(position.y)));
}

void ScrollView::ScrollToStart() {
    SetPosition({0.0f, 0.0f});
}

void ScrollView::ScrollIntoView(const UiRect& target) {
    const UiRect* viewport = Owner().Get<UiRect>();
    if (!viewport) return;
    Rect view = viewport->Area();
    Rect area = target.Area();
    Vec2 position = _position;
    for (int axis = 0; axis < 2; ++axis) {
        const float start = (axis == 0 ? area.x - view.x : area.y - view.y);
        const float end = (axis == 0 ? area.Right() - view.Right() : area.Bottom() - view.Bottom());
        float& at = position[axis];
        if (end > at) at = end;
        if (start < at) at = start;
    }
    SetPosition(position);
}

void ScrollView::OnPointerDown(const PointerData&) {
    // A finger on the list, between its controls, catches a glide.
    if (!_dragging) _velocity = {0.0f, 0.0f};
}

bool ScrollView::OnBeginDrag(const PointerData& data) {
    if (_dragging || !content || (!vertical && !horizontal)) return false;
    // A drag across its only axis belongs to a scroll view around it.
    const Vec2 moved = data.position - data.pressPosition;
    if (vertical != horizontal &&
        (vertical ? std::abs(moved.x) > std::abs(moved.y) : std::abs(moved.y) > std::abs(moved.x)))
        return false;
    const UiRect* viewport = Owner().Get<UiRect>();
    const Vec2 length = viewport ? viewport->Area().Size() : Vec2(0.0f);
    const Vec2 clamped = Clamped(_position);
    _dragFrom = _position;
    for (int axis = 0; axis < 2; ++axis) {
        // Caught while springing back from past an end: the finger takes it where it is.
        const float beyond = _position[axis] - clamped[axis];
        if (beyond != 0.0f)
            _dragFrom[axis] = clamped[axis] + std::copysign(Unstretched(std::abs(beyond), length[axis]), beyond);
    }
    _dragFinger = data.position;
    _finger = data.finger;
    _dragging = true;
    _velocity = {0.0f, 0.0f};
    return true;
}

void ScrollView::OnDrag(const PointerData& data) {
    if (!_dragging || data.finger != _finger) return;
    const UiRect* viewport = Owner().Get<UiRect>();
    const Vec2 length = viewport ? viewport->Area().Size() : Vec2(0.0f);
    const Vec2 wanted = _dragFrom - (data.position - _dragFinger);
    const Vec2 clamped = Clamped(wanted);
    for (int axis = 0; axis < 2; ++axis) {
        const float beyond = Scrolls(axis) ? wanted[axis] - clamped[axis] : 0.0f;
        _position[axis] = clamped[axis] + std::copysign(Stretched(std::abs(beyond), length[axis]), beyond);
    }
    Apply();
}

void ScrollView::OnEndDrag(const PointerData& data) {
    if (data.finger != _finger) return;
    _dragging = false;
    // Let go past an end, it springs back rather than gliding.
    if (Clamped(_position) != _position) _velocity = {0.0f, 0.0f};
}

bool ScrollView::OnWheel(const PointerData&, Vec2 lines) {
    const Vec2 extent = Extent();
    if (vertical && extent.y > 0.0f) {
        SetPosition(_position - Vec2(0.0f, lines.y * wheelStep));
        return true;
    }
    if (horizontal && extent.x > 0.0f) {
        // A plain wheel turns a strip too: down goes right.
        SetPosition(_position + Vec2((lines.x != 0.0f ? lines.x : -lines.y) * wheelStep, 0.0f));
        return true;
    }
    return false;
}

void ScrollView::LateUpdate() {
    // Real time, so that a paused game's menus still glide.
    const float delta = Time::RealDelta();
    if (delta <= 0.0f) return;
    if (_dragging) {
        // The finger's speed, smoothed over the last few frames, is what a flick leaves behind.
        _velocity = Lerp(_velocity, (_position - _lastPosition) / delta, delta * 10.0f);
        _lastPosition = _position;
        return;
    }
    const Vec2 extent = Extent();
    for (int axis = 0; axis < 2; ++axis) {
        float& at = _position[axis];
        float& speed = _velocity[axis];
        const float bound = Scrolls(axis) ? Clamp(at, 0.0f, extent[axis]) : 0.0f;
        if (at != bound) {
            at = bound + (at - bound) * std::exp(-delta / SPRING_SECONDS);
            if (std::abs(at - bound) < 0.5f) at = bound;
            speed = 0.0f;
        } else if (speed != 0.0f) {
            at += speed * delta;
            speed *= std::pow(Clamp01(decelerationRate), delta);
            // A glide stops hard at an end.
            if (at < 0.0f || at > extent[axis]) {
                at = Clamp(at, 0.0f, extent[axis]);
                speed = 0.0f;
            }
            if (std::abs(speed) < STOP_SPEED) speed = 0.0f;
        }
    }
    _lastPosition = _position;
    Apply();
}

} // namespace ostras
