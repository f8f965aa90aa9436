#pragma once

#include <filesystem>
#include <string>

#include "base/Json.h"
#include "base/Result.h"

/// What a deployment sets without touching the code: the game server's address, the web pages the game opens, and
/// the keys and passwords the outside services are given. They live in content/settings.json. The launch reads the
/// file with `Load` and hands it to `Use`; every system reads `Current`, which holds empty values until then and
/// again after the engine shuts down.
namespace ostras {

struct GameSettings {
    /// The game server's origin, such as "https://play.example.net", without a trailing slash; empty while the game
    /// plays against a server given at launch.
    std::string baseAddress;
    /// Web pages: the support page of the gate screen and the two links of the settings panel. Empty hides them.
    std::string supportUrl;
    std::string communityUrl;
    std::string contactSupportUrl;
    /// The membership's web page, which the badge offers from the ninth tier on.
    std::string membershipUrl;
    /// The attribution service's keys: the one this build starts it with, and the other platform's build's.
    std::string androidSdkKey;
    std::string iosSdkKey;
    /// The password of the sign-in probe that tells whether an e-mail has an account; no player is expected to
    /// choose it.
    std::string probePassword;

    JSON_FIELDS(baseAddress, supportUrl, communityUrl, contactSupportUrl, membershipUrl, androidSdkKey, iosSdkKey,
                probePassword)

    /// Reads the file. Fails, naming the file and the field, on bad JSON, on an address that is not http or https,
    /// and on a base address that ends in "/".
    static Result<GameSettings> Load(const std::filesystem::path& file);

    static const GameSettings& Current();
    /// Until the engine shuts down.
    static void Use(GameSettings settings);
};

} // namespace ostras
