/*
 * Follows each settlement from open to kept or dropped and undoes a lost one by deleting the rows
 * that carry its id. Open files a new id, KeepOpen or DropOpen closes what a player has open, and
 * DropLost acts on the ids a client reports. None of them begins a transaction, so the caller's
 * decides what is committed together.
 */
#include "server/store/Settlements.h"

#include <fmt/format.h>

#include "server/store/Sql.h"

namespace ostras::server::settlements {
namespace {

void DropRows(SQLite::Database& db, std::span<const std::string> tables, std::string_view id) {
    // The table names come from the schema, never from a request.
    for (const std::string& table : tables)
        sql::Run(db, fmt::format("DELETE FROM \"{}\" WHERE settlement = ?", table).c_str(), id);
    sql::Run(db, "UPDATE settlements SET state = 'dropped' WHERE id = ?", id);
}

} // namespace

Opening Open(SQLite::Database& db, std::string_view uid, std::string_view id, DateTime now) {
    std::optional<std::string> state = sql::OneText(db, "SELECT state FROM settlements WHERE id = ?", id);
    if (state) return *state == "dropped" ? Opening::Lost : Opening::Known;
    sql::Run(db, "INSERT INTO settlements (id, uid, state, at) VALUES (?, ?, 'open', ?)", id, uid, now.UnixSeconds());
    return Opening::Opened;
}

void DropLost(SQLite::Database& db, std::span<const std::string> tables, std::string_view uid,
              std::span<const std::string> lost, DateTime now) {
    for (const std::string& id : lost) {
        std::optional<std::string> owner = sql::OneText(db, "SELECT uid FROM settlements WHERE id = ?", id);
        if (!owner) {
            // An unknown id is filed as dropped, so if its request arrives later, Open answers
            // Lost instead of opening it.
            sql::Run(db, "INSERT INTO settlements (id, uid, state, at) VALUES (?, ?, 'dropped', ?)", id, uid,
                     now.UnixSeconds());
        } else if (*owner == uid) {
            // Even a kept one: the client says it never applied the reply, so whatever was paid was not.
            DropRows(db, tables, id);
        }
    }
}

void KeepOpen(SQLite::Database& db, std::string_view uid) {
    sql::Run(db, "UPDATE settlements SET state = 'kept' WHERE uid = ? AND state = 'open'", uid);
}

void DropOpen(SQLite::Database& db, std::span<const std::string> tables, std::string_view uid) {
    // The ids are collected first because DropRows changes the state this query selects by, and
    // SQLite does not define whether rows changed during a scan still appear.
    std::vector<std::string> open;
    SQLite::Statement query = sql::Query(db, "SELECT id FROM settlements WHERE uid = ? AND state = 'open'", uid);
    while (query.executeStep()) open.push_back(query.getColumn(0).getString());
    for (const std::string& id : open) DropRows(db, tables, id);
}

} // namespace ostras::server::settlements
