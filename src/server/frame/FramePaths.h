#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/JsonValue.h"
#include "server/http/Paths.h"

/// The game server's paths of the frame: the gate and the clock, logging in and the account, and the save.
namespace ostras::server {

/// GET "/config" and GET "/time", open to anyone.
void AddConfigPaths(PathTable& paths);
/// POST "/auth/login", "/auth/rename" and "/auth/delete-account".
void AddAuthPaths(PathTable& paths);
/// POST "/player/save" and GET "/player/load".
void AddPlayerPaths(PathTable& paths);

/// The stored save record's text, or nothing for a player who never uploaded.
std::optional<std::string> StoredSaveText(SQLite::Database& db, std::string_view uid);
/// The stored save record as a document, as the last upload left it; an empty one for a player who never uploaded
/// or whose record does not read.
json::Value StoredSaveValue(SQLite::Database& db, std::string_view uid);

} // namespace ostras::server
