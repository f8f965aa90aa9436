#pragma once

#include <filesystem>

#include "engine/services/Services.h"

namespace ostras {

/// The real machine's services for the game: the system's clocks, a seed nobody chose, HTTP over the network,
/// the preferences file and the desktop, with the game's files in `dataFolder`.
ServiceSet MachineServices(const std::filesystem::path& dataFolder);

} // namespace ostras
