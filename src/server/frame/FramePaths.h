#pragma once

#include <cstdint>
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

/// The wallet of a stored record (a document of StoredSaveValue), none of it below 0: the balances a settlement
/// starts from and answers with.
struct StoredWallet {
    int64_t gold = 0;
    int64_t diamond = 0;
    int64_t crystal = 0;

    /// The balance of a wallet id ("gold", "diamond", "crystal"); null for any other id.
    int64_t* Find(std::string_view walletId);
};
StoredWallet StoredWalletOf(const json::Value& record);

} // namespace ostras::server
