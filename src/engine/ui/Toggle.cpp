/*
 * Keeps an on/off state in step with its checkmark, its listeners and the other members of its
 * group. Taps and calls from code meet in Set, and a toggle that goes on has its group switch the
 * others off through the same method. A toggle and its group refer to each other, and SetGroup
 * changes both sides together.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

namespace ostras {

void Toggle::OnCreate() {
    if (!face) face = Owner().Get<Graphic>();
}

bool Toggle::IsInteractable() const {
    return interactable && GroupsAllowInteraction(Owner());
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) return;
    _isOn = on;
    if (checkmark) checkmark->SetEnabled(on);
    // The state is stored first and the others go off before this toggle's own event, so the
    // others' listeners are told first. Switching off never enters this branch, so the calls do
    // not circle.
    if (on && _group) _group->TurnOthersOff(*this, notify);
    if (notify) OnValueChanged.Raise(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group == group) return;
    if (ToggleGroup* old = _group.Get())
        std::erase_if(old->_toggles, [this](const Ref<Toggle>& toggle) { return !toggle || toggle == this; });
    // Set before joining, and an unchanged group has already returned above, so a toggle is not
    // listed twice.
    _group = group;
    if (!group) return;
    group->_toggles.emplace_back(this);
    if (_isOn) group->TurnOthersOff(*this, false);
}

void Toggle::OnTap(const PointerData&) {
    if (!IsInteractable()) return;
    if (_isOn && _group && !_group->allowSwitchOff) return;
    SetIsOn(!_isOn);
}

void Toggle::LateUpdate() {
    // Repeated each frame because Set skips an unchanged state, which leaves a checkmark assigned
    // later, or the initial off state, to be applied here.
    if (checkmark) checkmark->SetEnabled(_isOn);
    if (!face) return;
    face->SetStateTint(!IsInteractable() ? disabledTint : Pointers::IsPressed(*this) ? pressedTint : WHITE);
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& toggle : _toggles)
        if (toggle && toggle->IsOn()) return toggle.Get();
    return nullptr;
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> toggles;
    for (const Ref<Toggle>& toggle : _toggles)
        if (toggle) toggles.push_back(toggle.Get());
    return toggles;
}

void ToggleGroup::TurnOthersOff(const Toggle& on, bool notify) {
    std::erase_if(_toggles, [](const Ref<Toggle>& toggle) { return !toggle; });
    // A copy: a listener may make a toggle join or leave.
    const std::vector<Ref<Toggle>> toggles = _toggles;
    for (const Ref<Toggle>& toggle : toggles)
        if (toggle && toggle.Get() != &on) toggle->Set(false, notify);
}

} // namespace ostras
