/*
 * Turns a frame rate into waits by keeping the time the next frame is due.
 */
#include "host/window/FramePacer.h"

#include <algorithm>

namespace ostras {

void FramePacer::SetRate(int framesPerSecond) {
    _period = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0;
}

double FramePacer::Wait(double now) {
    // With a period of 0.1, a first call at 1.0 waits 0 and one at 1.04 waits 0.06.
    if (!_due || now > *_due + _period) _due = now;
    const double wait = std::max(0.0, *_due - now);
    *_due += _period;
    return wait;
}

} // namespace ostras
