#include "server/store/Store.h"

#include <algorithm>

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include "server/store/Sql.h"

namespace ostras::server {
namespace {

constexpr int BUSY_TIMEOUT_MS = 5000;

void CreateVersionTable(SQLite::Database& db) {
    db.exec(
        "CREATE TABLE IF NOT EXISTS schema_migrations ("
        " version INTEGER PRIMARY KEY,"
        " name TEXT NOT NULL,"
        " applied_at INTEGER NOT NULL DEFAULT (unixepoch()))");
}

int AppliedVersion(SQLite::Database& db) {
    // On an empty table max() still gives one row, holding null, which OneInteger turns into
    // nothing: a fresh file counts as version 0.
    return static_cast<int>(sql::OneInteger(db, "SELECT max(version) FROM schema_migrations").value_or(0));
}

/// Applies the migrations the file lacks, each in a transaction that first looks again, since another process
/// may have applied it meanwhile.
void Migrate(SQLite::Database& db) {
    for (const Migration& migration : Migrations()) {
        SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
        // Skipping destroys the transaction uncommitted, which rolls it back and frees the write
        // lock.
        if (sql::OneInteger(db, "SELECT 1 FROM schema_migrations WHERE version = ?", migration.version)) continue;
        // Should a step throw, it is rolled back together with its record; the steps committed
        // before it stay, and the next opening carries on from there.
        if (migration.sql) db.exec(migration.sql);
        if (migration.apply) migration.apply(db);
        sql::Run(db, "INSERT INTO schema_migrations (version, name) VALUES (?, ?)", migration.version, migration.name);
        transaction.commit();
    }
}

std::vector<std::string> FindSettledTables(SQLite::Database& db) {
    std::vector<std::string> tables;
    SQLite::Statement query(db,
                            "SELECT m.name FROM sqlite_schema AS m JOIN pragma_table_info(m.name) AS c"
                            " WHERE m.type = 'table' AND c.name = 'settlement' ORDER BY m.name");
    while (query.executeStep()) tables.push_back(query.getColumn(0).getString());
    return tables;
}

} // namespace

int Store::LatestVersion() {
    int latest = 0;
    for (const Migration& migration : Migrations()) latest = std::max(latest, migration.version);
    return latest;
}

Result<std::unique_ptr<Store>> Store::Open(const std::filesystem::path& file) {
    std::error_code made;
    // An error here is not reported at once: without the folder, opening the database below fails
    // and gives the reason.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), made);
    // SQLite gives its journal files the database's permissions: records and password hashes are the owner's.
    int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor >= 0) close(descriptor);
    try {
        SQLite::Database db(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOFOLLOW,
                            BUSY_TIMEOUT_MS);
        // The journal mode stays in the file; the other two hold for this connection.
        std::string mode = db.execAndGet("PRAGMA journal_mode = WAL").getString();
        // SQLite answers with the mode now in force, so a refused change shows only in this text.
        if (mode != "wal")
            return Failure{fmt::format("{} cannot be put in WAL mode (it is in {})", file.string(), mode)};
        db.exec("PRAGMA synchronous = FULL");
        db.exec("PRAGMA foreign_keys = ON");
        CreateVersionTable(db);
        int applied = AppliedVersion(db);
        if (applied > LatestVersion())
            return Failure{fmt::format("{} was written by a newer server (schema {}; this one knows {})", file.string(),
                                       applied, LatestVersion())};
        Migrate(db);
        auto store = std::unique_ptr<Store>(new Store(file, std::move(db)));
        store->_settledTables = FindSettledTables(store->_db);
        return store;
    } catch (const SQLite::Exception& error) {
        return Failure{fmt::format("cannot open {}: {}", file.string(), error.what())};
    }
}

int Store::SchemaVersion() {
    // A Transaction from Begin holds this same non-recursive mutex while it lives, so a thread
    // that has one must not call this.
    std::lock_guard lock(_mutex);
    return AppliedVersion(_db);
}

} // namespace ostras::server
