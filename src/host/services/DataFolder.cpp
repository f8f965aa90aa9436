/*
 * Picks the data folder from the argument, the environment or the user's home, in that order, and
 * only works out the path without creating anything.
 */
#include "host/services/DataFolder.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace ostras {
namespace {

constexpr const char* FOLDER_NAME = "vharic-ostras";

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // For an unknown user getpwuid_r still returns 0 but leaves `found` null. pw_dir points into
    // `buffer`, so the path is built before that goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return std::filesystem::current_path();
}

} // namespace

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& given) {
    if (given && !given->empty()) return std::filesystem::absolute(*given).lexically_normal();
    // The standard says a relative value is to be ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::filesystem::path(data) / FOLDER_NAME;
    return HomeFolder() / ".local" / "share" / FOLDER_NAME;
}

} // namespace ostras
