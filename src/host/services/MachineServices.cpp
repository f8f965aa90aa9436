/*
 * Gathers the real services into one set; the preferences and the device share the data folder.
 */
#include "host/services/MachineServices.h"

#include <random>

#include "host/services/CurlHttp.h"
#include "host/services/DesktopDevice.h"
#include "host/services/FilePreferences.h"
#include "host/services/SystemClock.h"

namespace ostras {

ServiceSet MachineServices(const std::filesystem::path& dataFolder) {
    std::random_device entropy;
    // The first draw fills the upper 32 bits, the second the lower; the cast comes first because a
    // 32-bit value cannot be shifted by 32.
    uint64_t seed = (static_cast<uint64_t>(entropy()) << 32) | entropy();
    return {.clock = std::make_unique<SystemClock>(),
            .http = std::make_unique<CurlHttp>(),
            .preferences = std::make_unique<FilePreferences>(dataFolder / "preferences.json"),
            .device = std::make_unique<DesktopDevice>(dataFolder),
            .seed = seed};
}

} // namespace ostras
