#pragma once

#include "engine/services/Clock.h"

namespace ostras {

/// The machine's own clocks: the system's date, and a steady clock for frames that a change of date leaves alone.
class SystemClock final : public Clock {
public:
    double UtcNow() const override;
    double RealSeconds() const override;
};

} // namespace ostras
