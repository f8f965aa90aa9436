#pragma once

#include "engine/scene/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Pointer.h"

/// A control that does something when tapped. Its face shows whether it is pressed or disabled; a button that is not
/// interactable, or sits under a group that is not, ignores fingers and `Click`.
namespace ostras {

/// Whether the opacity groups on an object and above it let its controls work.
bool GroupsAllowInteraction(const Object& object);

class Button : public Component, public PointerTarget {
public:
    bool interactable = true;
    /// The graphic that shows the state; the object's first graphic when empty.
    Ref<Graphic> face;
    Color pressedTint{0.82f, 0.82f, 0.82f, 1.0f};
    Color disabledTint{0.55f, 0.55f, 0.55f, 0.6f};

    /// Listeners are called in the order they subscribed.
    Event<> OnClick;
    /// A finger went down on it, and came up (however): for controls that are held.
    Event<> OnDown;
    Event<> OnUp;

    /// Interactable here and under every group above it.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    /// As a tap, from code: nothing when not interactable or not active.
    void Click();

    void OnPointerDown(const PointerData& data) override;
    void OnPointerUp(const PointerData& data, bool cancelled) override;
    void OnTap(const PointerData& data) override;

private:
    void OnCreate() override;
    void LateUpdate() override;

    bool _pressed = false;
};

/// Lets a button that a panel may not have been given be tapped or not: an unset or destroyed one is left alone.
void SetUsable(const Ref<Button>& button, bool usable);

} // namespace ostras
