#pragma once

#include <filesystem>
#include <optional>

#include "game/frame/account/CirrelUser.h"

namespace ostras {

/// Where the sign-in service remembers who is signed in between launches: account/session.json in the game's data
/// folder. It holds the refresh token, so the folder is its owner's alone (0700) and the file too (0600), written
/// beside itself and renamed over the old one, so that it is never readable by others nor left half written. Until
/// the launch names the data folder (and in tests and play scripts, which have none) the user is remembered in
/// memory for as long as the engine runs.
class CirrelSessionStore {
public:
    /// The launch names the data folder. Forgotten when the engine shuts down.
    static void UseFolder(std::filesystem::path dataFolder);
    /// The file, when there is a folder.
    static std::optional<std::filesystem::path> File();

    /// The remembered user, or nothing. An unreadable file gives a warning and nothing.
    static std::optional<CirrelUser> Read();
    /// False, with a warning, when it could not be kept.
    static bool Write(const CirrelUser& user);
    static void Clear();
};

} // namespace ostras
