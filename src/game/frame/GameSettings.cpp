/*
 * Reads and checks the deployment's settings and holds the one set in use. Load only returns what
 * it read; nothing changes for readers of Current until Use is called.
 */
#include "game/frame/GameSettings.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "engine/scene/Engine.h"
#include "engine/services/Device.h"

namespace ostras {
namespace {

std::optional<GameSettings> inUse;

const GameSettings& NoSettings() {
    // A static object, so that Current can return a reference even when no settings are in use.
    static const GameSettings empty;
    return empty;
}

/// Empty, or an address the game may open.
bool IsPageOrNone(const std::string& url) {
    return url.empty() || IsWebAddress(url);
}

} // namespace

Result<GameSettings> GameSettings::Load(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return Failure{name + ": cannot be read"};
    const std::string text(std::istreambuf_iterator<char>(stream), {});
    Result<GameSettings> settings = json::Read<GameSettings>(text);
    if (!settings) return Failure{name + ": " + settings.error};

    if (!IsPageOrNone(settings->baseAddress)) return Failure{name + ": baseAddress: not an http or https address"};
    if (settings->baseAddress.ends_with('/')) return Failure{name + ": baseAddress: ends in \"/\""};
    // The field's name travels with its address so the failure can name it, as in "settings.json:
    // supportUrl: not an http or https address". The first bad field ends the check.
    for (auto [field, url] : {std::pair{"supportUrl", &settings->supportUrl},
                              {"communityUrl", &settings->communityUrl},
                              {"contactSupportUrl", &settings->contactSupportUrl},
                              {"membershipUrl", &settings->membershipUrl}})
        if (!IsPageOrNone(*url)) return Failure{name + ": " + field + ": not an http or https address"};
    return settings;
}

// Call it anew at each use: a reference taken before Use stays on the empty settings, and one
// taken after it dies at shutdown.
const GameSettings& GameSettings::Current() {
    return inUse ? *inUse : NoSettings();
}

void GameSettings::Use(GameSettings settings) {
    // The shutdown hook is registered only when no settings are held, so replacing them does not
    // add another.
    if (!inUse) Engine::AtShutdown([] { inUse.reset(); });
    inUse = std::move(settings);
}

} // namespace ostras
