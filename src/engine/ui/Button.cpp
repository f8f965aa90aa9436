/*
 * Turns pointer events into button events and tints the face to match. A press is remembered from
 * finger down to finger up, and a tap goes through the same checks as a click from code.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Object.h"
#include "engine/ui/UiRect.h"

namespace ostras {

void Button::OnCreate() {
    if (!face) face = Owner().Get<Graphic>();
}

bool GroupsAllowInteraction(const Object& object) {
    for (const Object* at = &object; at; at = at->Parent()) {
        UiRect* rect = at->Get<UiRect>();
        // With a UiRect the group comes from the parts it holds; only an object without one is
        // searched directly.
        const OpacityGroup* group = rect ? rect->ObjectParts().group : at->Get<OpacityGroup>();
        if (group && !group->interactable) return false;
    }
    return true;
}

bool Button::IsInteractable() const {
    return interactable && GroupsAllowInteraction(Owner());
}

void Button::Click() {
    if (IsActiveAndEnabled() && IsInteractable()) OnClick.Raise();
}

void Button::OnPointerDown(const PointerData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    OnDown.Raise();
}

void Button::OnPointerUp(const PointerData&, bool) {
    // Only a press that was accepted gets its OnUp, even if the button was disabled in between.
    if (!_pressed) return;
    _pressed = false;
    OnUp.Raise();
}

void Button::OnTap(const PointerData&) {
    Click();
}

void Button::LateUpdate() {
    if (!face) return;
    face->SetStateTint(!IsInteractable() ? disabledTint : _pressed ? pressedTint : WHITE);
}

void SetUsable(const Ref<Button>& button, bool usable) {
    if (button) button->interactable = usable;
}

} // namespace ostras
