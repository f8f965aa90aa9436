#pragma once

#include "engine/scene/Ref.h"
#include "scenes/kit/Widget.h"

/// The rage gauge of the battle screen, under the hero's card: the bar that the hero's hits fill, the god-form button
/// at its end (hidden until the awakening grants it) and, during the god form, the bar of its seconds in the gauge's
/// place.
namespace ostras {
class Object;
class RageUI;
} // namespace ostras

namespace ostras::screens {

/// The gauge, with the RageUI that drives it, and the god-form button's object, authored hidden, for the hero's
/// awakening rewards to show.
[[nodiscard]] kit::Widget RageGauge(Ref<RageUI>& out, Ref<Object>& godFormButton);

} // namespace ostras::screens
