#include "engine/services/Services.h"

#include <optional>

#include "engine/scene/Engine.h"
#include "engine/services/InProcessHttp.h"

namespace ostras {
namespace {

struct Installed {
    // The clock goes last: the others may still read it while they end.
    std::unique_ptr<Clock> clock;
    std::optional<Random> random;
    std::unique_ptr<Http> http;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<Device> device;
    bool resetAtShutdown = false;
};

Installed& TheServices() {
    static Installed installed;
    return installed;
}

// The order matters: the clock ends after the services that may still read it. Install assigns the
// new pieces only after this, so no old service is ended while a new clock is in place.
void EndAll(Installed& installed) {
    installed.device.reset();
    installed.preferences.reset();
    installed.http.reset();
    installed.random.reset();
    installed.clock.reset();
}

} // namespace

void Services::Install(ServiceSet set) {
    Installed& installed = TheServices();
    EndAll(installed);
    installed.clock = std::move(set.clock);
    installed.random.emplace(set.seed);
    installed.http = std::move(set.http);
    installed.preferences = std::move(set.preferences);
    installed.device = std::move(set.device);
    // The engine forgets what registered once it has shut down, so the first installation after that asks again.
    if (installed.resetAtShutdown) return;
    // EndAll leaves this flag alone, so installing again, or after a Reset, does not register a
    // second callback.
    installed.resetAtShutdown = true;
    Engine::AtShutdown([] {
        // Cleared so that an installation after the shutdown registers anew.
        TheServices().resetAtShutdown = false;
        Services::Reset();
    });
}

void Services::Reset() {
    EndAll(TheServices());
}

ostras::Clock& Services::Clock() {
    auto& clock = TheServices().clock;
    if (!clock) clock = std::make_unique<SteppedClock>();
    return *clock;
}

ostras::Random& Services::Random() {
    auto& random = TheServices().random;
    if (!random) random.emplace(ServiceSet::DEFAULT_SEED);
    return *random;
}

ostras::Http& Services::Http() {
    auto& http = TheServices().http;
    if (!http) http = std::make_unique<InProcessHttp>();
    return *http;
}

ostras::Preferences& Services::Preferences() {
    auto& preferences = TheServices().preferences;
    if (!preferences) preferences = std::make_unique<ostras::Preferences>();
    return *preferences;
}

ostras::Device& Services::Device() {
    auto& device = TheServices().device;
    if (!device) device = std::make_unique<FixedDevice>();
    return *device;
}

} // namespace ostras
