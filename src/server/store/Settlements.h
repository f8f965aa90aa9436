#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "base/DateTime.h"

/// The bookkeeping of settlements, the requests whose outcome changes a player's record. Each carries a fresh id;
/// its rows in the settled tables carry that id too. A settlement is open once answered, kept once an upload has
/// followed it, and dropped, with its rows, when the client names it lost or when the player loads before any
/// upload followed it. A dropped id is refused if the request turns up after all.
namespace ostras::server::settlements {

enum class Opening {
    /// New: its rows may be written.
    Opened,
    /// Dropped before it arrived, or since.
    Lost,
    /// The id was used already.
    Known,
};

Opening Open(SQLite::Database& db, std::string_view uid, std::string_view id, DateTime now);

/// Drops what each lost settlement of this player wrote; an id never seen is recorded as dropped, so that it
/// is refused should it still arrive. Ids of another player are left alone.
void DropLost(SQLite::Database& db, std::span<const std::string> tables, std::string_view uid,
              std::span<const std::string> lost, DateTime now);

/// An upload has followed: the player's open settlements are kept.
void KeepOpen(SQLite::Database& db, std::string_view uid);

/// The player is loading: no upload followed the open settlements, so none of them was applied.
void DropOpen(SQLite::Database& db, std::span<const std::string> tables, std::string_view uid);

} // namespace ostras::server::settlements
