#pragma once

#include <string_view>

#include <SQLiteCpp/Database.h>

#include "base/DateTime.h"
#include "rules/guild/GuildTables.h"
#include "server/http/Paths.h"

/// The guild treasury on the game server: GET "/guild/treasury" and POST "/guild/treasury/claim". The crystal packs
/// members buy fill their guild's treasury of the game week, up to its cap; a node unlocks at the moment the week's
/// running total reached its threshold. Every member claims each node once, unless it unlocked before they joined.
/// A claim is a settlement: its currencies are added to the stored wallet's balances in the reply, its items listed
/// for the client to grant.
namespace ostras::server {

void AddGuildTreasuryPaths(PathTable& paths);

/// Counts a crystal pack the player bought into their guild's treasury of this week; nothing for a player without a
/// guild.
void RecordTreasuryPack(SQLite::Database& db, const GuildTreasuryRules& treasury, std::string_view uid,
                        std::string_view pack, DateTime now);

} // namespace ostras::server
