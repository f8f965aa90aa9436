#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "base/DateTime.h"
#include "base/JsonValue.h"
#include "rules/items/PassList.h"
#include "server/http/Paths.h"

/// The game server's paths of the item stock, and the player's monthly passes. What a player holds is in the save
/// record, which only an upload writes; a monthly pass is the server's own, so that it runs out by the server's
/// clock whatever the record says. Its time is kept as rows, one for each time the pass was bought or given, and
/// when it runs out is worked out from them.
namespace ostras::server {

/// GET "/shop/passes".
void AddItemPaths(PathTable& paths);

/// Adds `seconds` to the player's pass: from now when it has run out, else from when it would. A row of the
/// settlement named, when one is.
void AddPassTime(SQLite::Database& db, std::string_view uid, std::string_view passId, int64_t seconds,
                 std::string_view settlement, DateTime now);

/// The player's passes that still run at `now`, by id, each with the moment it runs out.
std::vector<PassEntry> RunningPasses(SQLite::Database& db, std::string_view uid, DateTime now);

/// How many of an item the stock of a stored save record holds. The stock is two lists side by side, read only as
/// far as both go; a later entry for the same id counts over an earlier one.
int64_t StoredItemCount(const json::Value& record, std::string_view itemId);

} // namespace ostras::server
