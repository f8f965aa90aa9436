#pragma once

#include "engine/scene/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Pointer.h"

/// A value picked along a track, from `min` at the left to `max` at the right: a volume, how many to sell. A finger
/// that lands on the track moves the value under it, and a drag that starts there stays with the slider, even
/// inside a scroll view. The fill and the handle show the value.
namespace ostras {

class Image;
class UiRect;

class Slider : public Component, public PointerTarget {
public:
    float min = 0.0f;
    float max = 1.0f;
    /// Rounds the value to whole numbers, half to even.
    bool wholeNumbers = false;
    bool interactable = true;
    /// Shows the value by its fill amount when it has a fill method, and otherwise by its rectangle's right anchor,
    /// so that it spans its parent from the left edge up to the value.
    Ref<Image> fill;
    /// Anchored at the value across its parent; its pivot sits on it.
    Ref<UiRect> handle;
    /// The graphic that shows the pressed and disabled states; the handle's graphic when empty.
    Ref<Graphic> face;
    Color pressedTint{0.82f, 0.82f, 0.82f, 1.0f};
    Color disabledTint{0.55f, 0.55f, 0.55f, 0.6f};

    /// The new value, each time a finger or `SetValue` changes it.
    Event<float> OnValueChanged;

    /// Within min..max, and whole when asked, whatever was set.
    float Value() const;
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as a share of the track, 0 at `min` and 1 at `max`.
    float NormalizedValue() const;
    void SetNormalizedValue(float share);

    /// Interactable here and under every group above it.
    bool IsInteractable() const;

    void OnPointerDown(const PointerData& data) override;
    bool OnBeginDrag(const PointerData& data) override;
    void OnDrag(const PointerData& data) override;

private:
    void OnCreate() override;
    void LateUpdate() override;
    float Constrained(float value) const;
    void Set(float value, bool notify);
    void SetFromPointer(Vec2 position);
    void Show();

    float _value = 0.0f;
};

} // namespace ostras
