#pragma once

#include <vector>

#include "engine/scene/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Pointer.h"

/// A switch that is on or off: a check box, a setting, one tab of a row. A tap flips it; its checkmark shows while
/// it is on. In a group only one is on at a time, and a group that does not allow switching off keeps the one that
/// is on from being tapped off, so a row of tabs always has its tab.
namespace ostras {

class ToggleGroup;

class Toggle : public Component, public PointerTarget {
public:
    bool interactable = true;
    /// The graphic that shows the pressed and disabled states; the object's first graphic when empty.
    Ref<Graphic> face;
    /// Drawn only while it is on: a tick, a highlight, a tab's underline.
    Ref<Graphic> checkmark;
    Color pressedTint{0.82f, 0.82f, 0.82f, 1.0f};
    Color disabledTint{0.55f, 0.55f, 0.55f, 0.6f};

    /// The new state, each time it changes: by a tap, by `SetIsOn`, or by its group switching it off.
    Event<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    /// Sets the state and tells the listeners when it changed. Turning it on in a group turns the others off, and
    /// each of them tells its own listeners. From code a toggle may always be switched off.
    void SetIsOn(bool on);
    /// The same, telling nobody, here or in the group: for showing a state that was loaded.
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* Group() const { return _group.Get(); }
    /// Joins a group (null: leaves it). Joining while on turns the group's others off, silently.
    void SetGroup(ToggleGroup* group);

    /// Interactable here and under every group above it.
    bool IsInteractable() const;

    void OnTap(const PointerData& data) override;

private:
    friend class ToggleGroup;

    void OnCreate() override;
    void LateUpdate() override;
    void Set(bool on, bool notify);

    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

/// Keeps at most one of its toggles on. Toggles join it with `Toggle::SetGroup`.
class ToggleGroup : public Component {
public:
    /// When false, a tap on the toggle that is on leaves it on.
    bool allowSwitchOff = false;

    /// The toggle that is on, or null.
    Toggle* ActiveToggle() const;
    /// Its toggles in the order they joined, destroyed ones left out.
    std::vector<Toggle*> Toggles() const;

private:
    friend class Toggle;

    void TurnOthersOff(const Toggle& on, bool notify);

    std::vector<Ref<Toggle>> _toggles;
};

} // namespace ostras
