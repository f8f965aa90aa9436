#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"

/// The guild icons in their fixed order: a guild's `iconId` is an index into this list, the same on the client and
/// the server, so the order never changes and new icons go at the end. Icons are names of content/icons.txt.
namespace ostras {

struct GuildIconList {
    std::vector<std::string> icons;

    JSON_FIELDS(icons)
};

inline constexpr std::string_view GUILD_ICONS_FILE = "guild/icons.json";

} // namespace ostras
