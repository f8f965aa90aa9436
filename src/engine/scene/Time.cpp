#include "engine/scene/Time.h"

#include <algorithm>

namespace ostras {

void Time::SetScale(float scale) {
    _clocks.scale = std::max(0.0f, scale);
}

void Time::SetFixedDelta(float seconds) {
    // A step of no length would never let a frame end.
    _clocks.fixedDelta = std::max(0.0001f, seconds);
}

} // namespace ostras
