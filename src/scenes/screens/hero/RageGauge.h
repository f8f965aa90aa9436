#pragma once

#include "engine/scene/Ref.h"
#include "scenes/kit/Widget.h"

/// The rage gauge of the battle screen, at the bottom in the middle above the tabs: the bar that the hero's hits
/// fill, the god-form button at its end (hidden until the awakening grants it) and, during the god form, the bar of
/// its seconds in the gauge's place.
namespace ostras {
class RageUI;
} // namespace ostras

namespace ostras::screens {

/// The gauge, with the RageUI that drives it; the god-form button's object goes to the hero's awakening rewards.
[[nodiscard]] kit::Widget RageGauge(Ref<RageUI>& out);

} // namespace ostras::screens
