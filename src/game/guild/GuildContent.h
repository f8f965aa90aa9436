#pragma once

#include <filesystem>

#include "base/Result.h"
#include "rules/guild/GuildTables.h"

/// The guilds' tables as content/guild/guild.json gives them, read once at start-up after the item catalogue and
/// the guild icons: the server settles by them and the guild shop lists its entries from them. Every gift and shop
/// entry must grant an item of the catalogue or a currency.
namespace ostras {

class GuildContent {
public:
    static Result<const GuildContent*> Load(const std::filesystem::path& content);
    /// The tables last loaded, until the engine shuts down; null before.
    static const GuildContent* Current();

    GuildTables tables;
};

} // namespace ostras
