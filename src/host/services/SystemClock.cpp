#include "host/services/SystemClock.h"

#include <chrono>

namespace ostras {

double SystemClock::UtcNow() const {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

double SystemClock::RealSeconds() const {
    auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceBoot).count();
}

} // namespace ostras
