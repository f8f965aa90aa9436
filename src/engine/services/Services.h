#pragma once

#include <cstdint>
#include <memory>

#include "base/Random.h"
#include "engine/services/Clock.h"
#include "engine/services/Device.h"
#include "engine/services/Http.h"
#include "engine/services/Preferences.h"

/// The one door between the game and the machine: the clocks, random numbers, HTTP, preferences and the device reach
/// the game through here and nowhere else, so that a test that installs a stepped clock, a seed and a server inside
/// the process gets the same run every time:
///
///     Services::Http().Send(request);
///     Services::Preferences().SetInt("TargetFPS", 60);
///     double today = Services::Clock().UtcNow();
///
/// The host installs its services when the game starts, and `Engine::Shutdown` resets them. Until something is
/// installed, and after a reset, each service is its stand-in: a clock stopped on a fixed date, seed 1, no network,
/// preferences in memory and a device with a fixed id.
namespace ostras {

/// What a start of the engine brings. A piece left empty gets its stand-in.
struct ServiceSet {
    static constexpr uint64_t DEFAULT_SEED = 1;

    std::unique_ptr<Clock> clock;
    std::unique_ptr<Http> http;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<Device> device;
    /// Seeds the game's random numbers.
    uint64_t seed = DEFAULT_SEED;
};

class Services {
public:
    /// Replaces every service, the ones it leaves empty by their stand-ins, until the engine shuts down.
    static void Install(ServiceSet set);
    /// Ends every service and goes back to the stand-ins. Unsaved preferences are not saved.
    static void Reset();

    static ostras::Clock& Clock();
    static ostras::Random& Random();
    static ostras::Http& Http();
    static ostras::Preferences& Preferences();
    static ostras::Device& Device();
};

} // namespace ostras
