#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include "base/Result.h"

namespace ostras::server {

/// One step of the schema. Versions count up from 1 and are never reused; a step is SQL text or, where text will
/// not do, a function. Each runs in a transaction of its own, with the row that records it.
struct Migration {
    int version;
    const char* name;
    const char* sql = nullptr;
    void (*apply)(SQLite::Database& db) = nullptr;
};

/// The migrations of this build, in order.
std::span<const Migration> Migrations();

/// The server's database: one SQLite file in WAL mode, brought to the newest schema when it opens. A running
/// server, the operator's commands and a test may open the same file at once; writers take turns.
///
/// Durability: synchronous=FULL, so that a commit reaches the disk before the reply that follows it is sent.
/// In WAL mode NORMAL would already survive a killed process (the committed pages are in the system's cache), but
/// not a power cut or a crash of the machine, and one fsync a commit costs little beside a network round trip.
class Store {
public:
    /// The schema version written once every migration of this build has run.
    static int LatestVersion();

    /// Opens the file, making it and its folder when missing, and applies the migrations it lacks. Refuses a file
    /// that a newer server has moved past this build's schema.
    static Result<std::unique_ptr<Store>> Open(const std::filesystem::path& file);

    /// A write transaction: BEGIN IMMEDIATE, so that it holds the database's write lock from the start and never
    /// has to give way half done. Other calls of this process wait for it; another process waits up to five
    /// seconds. It rolls back unless committed.
    class Transaction {
    public:
        SQLite::Database& Db() { return _db; }
        void Commit() { _transaction.commit(); }

    private:
        friend class Store;
        Transaction(std::mutex& mutex, SQLite::Database& db)
            : _lock(mutex), _db(db), _transaction(db, SQLite::TransactionBehavior::IMMEDIATE) {}

        std::unique_lock<std::mutex> _lock;
        SQLite::Database& _db;
        SQLite::Transaction _transaction;
    };

    Transaction Begin() { return Transaction(_mutex, _db); }

    const std::filesystem::path& File() const { return _file; }
    int SchemaVersion();
    /// The tables whose rows settlements own: every table with a `settlement` column.
    const std::vector<std::string>& SettledTables() const { return _settledTables; }

private:
    Store(std::filesystem::path file, SQLite::Database db) : _file(std::move(file)), _db(std::move(db)) {}

    std::filesystem::path _file;
    std::mutex _mutex;
    SQLite::Database _db;
    std::vector<std::string> _settledTables;
};

} // namespace ostras::server
