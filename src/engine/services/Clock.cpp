#include "engine/services/Clock.h"

namespace ostras {

void SteppedClock::Advance(double seconds) {
    // Written so that NaN does nothing either.
    if (!(seconds > 0.0)) return;
    _utc += seconds;
    _real += seconds;
}

} // namespace ostras
