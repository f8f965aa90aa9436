#include "engine/ui/Button.h"

#include "engine/scene/Object.h"

namespace ostras {

void Button::OnCreate() {
    if (!face) face = Owner().Get<Graphic>();
}

bool Button::IsInteractable() const {
    if (!interactable) return false;
    for (const Object* object = &Owner(); object; object = object->Parent())
        if (const auto* group = object->Get<OpacityGroup>(); group && !group->interactable) return false;
    return true;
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

} // namespace ostras
