#pragma once

#include <filesystem>
#include <optional>

namespace ostras {

/// Where the game keeps its files: the folder given with `--data`, or else `$XDG_DATA_HOME/vharic-ostras`, or
/// else `~/.local/share/vharic-ostras`. A relative `--data` is taken from the folder the game was started in, so
/// that it means the same thing for the whole run. The folder is made when the first file is written.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& given);

} // namespace ostras
