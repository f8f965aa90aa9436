#pragma once

namespace ostras::screens {

/// The word before the device asks about tracking, hidden in its scene with its panel beside it.
void BuildTrackingPrompt();

} // namespace ostras::screens
