#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

/// What a control of the interface sounds like when pressed. Every button and toggle makes the generic tap unless it,
/// or something it sits under, carries a `UIButtonSound` that names another sound or silence; so a whole window's
/// controls can be given their sound at its root, and one of them another of its own.
namespace ostras {

/// In families by tens: panels, growing the hero, spending and rewards, backing out, what is not yet open.
enum class UISoundType : int32_t {
    Generic = 0,
    PanelOpen = 1,
    PanelClose = 2,
    Upgrade = 10,
    Skill = 11,
    Equip = 12,
    Shop = 20,
    Purchase = 21,
    Gacha = 22,
    Claim = 23,
    Cancel = 30,
    Locked = 40,
};

class UIButtonSound : public Component {
public:
    UISoundType soundType = UISoundType::Generic;
    /// Silences the controls it covers, whatever their type.
    bool mute = false;
};

} // namespace ostras
