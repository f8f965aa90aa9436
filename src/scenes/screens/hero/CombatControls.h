#pragma once

#include "engine/scene/Ref.h"
#include "scenes/kit/Widget.h"

/// The battle screen's controls under the thumbs: the movement stick at the bottom left and the round buttons at
/// the bottom right (attack, four skills in an arc around it, and the dash), each handed to its component. Space,
/// Shift and 1 to 4 work the buttons on a desktop; the stick hears WASD and the arrows itself.
namespace ostras {
class MobileActionButtons;
class MobileJoystick;
} // namespace ostras

namespace ostras::screens {

/// The buttons, with a MobileActionButtons on their cluster that knows them all.
[[nodiscard]] kit::Widget CombatButtons(Ref<MobileActionButtons>& out);
/// The stick, with its MobileJoystick.
[[nodiscard]] kit::Widget MovementStick(Ref<MobileJoystick>& out);

} // namespace ostras::screens
