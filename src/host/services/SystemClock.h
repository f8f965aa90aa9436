#pragma once

#include "engine/services/Clock.h"

namespace ostras {

/// The machine's own clocks: the system's date, and a steady clock for frames that a change of date leaves alone;
/// its zone is the system's (TZ, or the machine's setting).
class SystemClock final : public Clock {
public:
    double UtcNow() const override;
    double RealSeconds() const override;
    int UtcOffsetMinutes(double utc) const override;
};

} // namespace ostras
