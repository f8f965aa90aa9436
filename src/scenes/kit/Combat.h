#pragma once

#include <string_view>

#include "engine/ui/Button.h"
#include "scenes/kit/Widget.h"

/// The battle screen's own controls: round buttons with an icon on a dark disc in a gold rim, which a cooldown
/// wipes over clockwise with its seconds in the middle, and the movement stick's base and knob.
namespace ostras::kit {

/// A round button; `icon` is its picture, which the panel changes with the weapon.
[[nodiscard]] Widget RoundButton(Ref<ostras::Button>& out, Ref<Image>& icon, std::string_view iconName, float diameter);

/// The same, with a cooldown's wipe and counter over it, hidden while nothing is cooling down.
[[nodiscard]] Widget CooldownButton(Ref<ostras::Button>& out, Ref<Image>& icon, Ref<Image>& wipe, Ref<Text>& counter,
                                    std::string_view iconName, float diameter);

/// The stick's base, a faint disc, with its knob in the middle.
[[nodiscard]] Widget StickPad(Ref<UiRect>& knob, float diameter = theme::STICK, float knobDiameter = theme::STICK_KNOB);

} // namespace ostras::kit
