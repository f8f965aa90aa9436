/*
 * Turns touches and calls from code into one stored number and mirrors it in the fill and the
 * handle. A finger's position becomes a share of the track and then a value, and every write ends
 * in Set, which constrains it, shows it and may announce it. The limits are applied again on each
 * read, so they can change without a new write.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "base/Numbers.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

namespace ostras {

void Slider::OnCreate() {
    if (!face && handle) face = handle->Owner().Get<Graphic>();
}

bool Slider::IsInteractable() const {
    return interactable && GroupsAllowInteraction(Owner());
}

float Slider::Constrained(float value) const {
    // Rounding comes before clamping so that the range has the last word: with limits 0 and 10,
    // 12.6 becomes 13 and then 10.
    if (wholeNumbers) value = static_cast<float>(RoundToInt(value));
    return Clamp(value, min, max);
}

float Slider::Value() const {
    return Constrained(_value);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::NormalizedValue() const {
    return InverseLerp(min, max, Value());
}

void Slider::SetNormalizedValue(float share) {
    SetValue(min + (max - min) * Clamp01(share));
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) return;
    // The old value as readers saw it, under the present limits, so a mere change of limits does
    // not count as a change here.
    const float before = Value();
    _value = Constrained(value);
    Show();
    if (notify && _value != before) OnValueChanged.Raise(_value);
}

void Slider::SetFromPointer(Vec2 position) {
    const UiRect* track = Owner().Get<UiRect>();
    if (!track) return;
    // Where it was drawn, scrolling included, in the canvas units of the finger.
    const float scale = Ui::Scale();
    const Rect& area = track->ScreenArea();
    // At scale 2, a finger at 200 units is at pixel 400; on a track drawn from pixel 200 and 400
    // wide that is a share of 0.5. A track without width gives the start.
    SetNormalizedValue(area.width > 0.0f ? (position.x * scale - area.x) / area.width : 0.0f);
}

void Slider::OnPointerDown(const PointerData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

bool Slider::OnBeginDrag(const PointerData&) {
    return IsInteractable();
}

void Slider::OnDrag(const PointerData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::Show() {
    const float share = NormalizedValue();
    if (Image* image = fill.Get()) {
        if (image->fill != FillMethod::None) {
            image->fillAmount = share;
        } else if (UiRect* rect = image->Owner().Get<UiRect>()) {
            rect->anchorMax.x = share;
        }
    }
    if (UiRect* rect = handle.Get()) rect->anchorMin.x = rect->anchorMax.x = share;
}

void Slider::LateUpdate() {
    // Also after `min`, `max` or the parts were changed directly.
    Show();
    if (!face) return;
    face->SetStateTint(!IsInteractable() ? disabledTint : Pointers::IsPressed(*this) ? pressedTint : WHITE);
}

} // namespace ostras
