#include "host/services/SystemClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace ostras {

double SystemClock::UtcNow() const {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

double SystemClock::RealSeconds() const {
    auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceBoot).count();
}

int SystemClock::UtcOffsetMinutes(double utc) const {
    if (!std::isfinite(utc)) return 0;
    const auto at = static_cast<std::time_t>(std::floor(utc));
    std::tm local{};
    // The system's zone as it stands now: a change of TZ counts from the next call.
    tzset();
    if (!localtime_r(&at, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

} // namespace ostras
