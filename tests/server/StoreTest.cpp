/*
 * Checks the store and the server's hold on its data folder against real SQLite files in temporary
 * folders. The store tests open a file, write through transactions, let the store go out of scope
 * and open the same file again, so what they assert the second time was read back from disk. The
 * server test keeps two servers in one process and shows that the folder is released when the
 * first is destroyed. In all of them scope decides when a lock or file is given up, so the braces
 * and the reset are part of what is tested.
 */
#include "server/store/Store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "server/Server.h"
#include "server/store/Sql.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras::server {
namespace {

// Keeps just the nine permission bits, so file type bits don't disturb a comparison with 0600. A
// path that can't be read gives -1, which equals no mode, so a missing file fails the expectation.
int Mode(const std::filesystem::path& path) {
    struct stat status{};
    return stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 0777) : -1;
}

TEST(Store, MigratesOnceInWalModeAndKeepsWhatItCommitted) {
    TemporaryFolder folder;
    std::filesystem::path file = folder / "data" / "server.sqlite";
    {
        Result<std::unique_ptr<Store>> store = Store::Open(file);
        ASSERT_TRUE(store) << store.error;
        EXPECT_EQ((*store)->SchemaVersion(), Store::LatestVersion());
        {
            Store::Transaction transaction = (*store)->Begin();
            SQLite::Database& db = transaction.Db();
            EXPECT_EQ(db.execAndGet("PRAGMA journal_mode").getString(), "wal");
            EXPECT_EQ(db.execAndGet("PRAGMA synchronous").getInt(), 2) << "FULL";
            EXPECT_EQ(db.execAndGet("PRAGMA foreign_keys").getInt(), 1);
            sql::Run(db, "INSERT INTO settings (key, value) VALUES ('kept', 'yes')");
            sql::Run(db, "INSERT INTO settings (key, value) VALUES ('dropped', 'yes')");
            transaction.Commit();
        }
        // Left without a Commit on purpose. It is declared after the store and so destroyed before
        // it, and its delete and insert must both vanish. The committed transaction above has its
        // own block so that it has ended before this one begins.
        Store::Transaction uncommitted = (*store)->Begin();
        sql::Run(uncommitted.Db(), "DELETE FROM settings WHERE key = 'dropped'");
        sql::Run(uncommitted.Db(), "INSERT INTO settings (key, value) VALUES ('never', 'yes')");
    }
    EXPECT_EQ(Mode(file), 0600) << "records and password hashes are the owner's";

    // The first store is gone by now, so this open finds a file already at the latest version and
    // must apply nothing more.
    Result<std::unique_ptr<Store>> again = Store::Open(file);
    ASSERT_TRUE(again) << again.error;
    Store::Transaction transaction = (*again)->Begin();
    SQLite::Database& db = transaction.Db();
    // One row stands for each migration. If reopening ran them again and recorded it, the count
    // would exceed the size of the list.
    EXPECT_EQ(sql::OneInteger(db, "SELECT count(*) FROM schema_migrations"), static_cast<int64_t>(Migrations().size()))
        << "each step runs once";
    EXPECT_EQ(sql::OneText(db, "SELECT value FROM settings WHERE key = 'kept'"), "yes");
    // Still there because its DELETE was rolled back, just as 'never' is absent because its INSERT
    // was.
    EXPECT_EQ(sql::OneText(db, "SELECT value FROM settings WHERE key = 'dropped'"), "yes");
    EXPECT_FALSE(sql::OneText(db, "SELECT value FROM settings WHERE key = 'never'"));
    // Vector equality compares order as well as content, so a table added to the settled ones must
    // also be entered here, in its alphabetical place.
    EXPECT_EQ((*again)->SettledTables(), (std::vector<std::string>{"arena_item_syncs",    "arena_medal_spends",
                                                                   "arena_refreshes",     "battlepass_checkins",
                                                                   "battlepass_claims",   "battlepass_premium",
                                                                   "boss_clears",         "checkin_claims",
                                                                   "crucible_milestones", "crucible_scores",
                                                                   "divine_claims",       "dungeon_runs",
                                                                   "gacha_summons",       "guild_contribution_spends",
                                                                   "guild_foundings",     "guild_treasury_claims",
                                                                   "hero_names",          "idle_claims",
                                                                   "mail_claims",         "monthly_passes",
                                                                   "pantheon_clears",     "quest_claims",
                                                                   "shop_purchases",      "sigil_pulls",
                                                                   "soul_converts",       "tutorial_claims"}));
}

TEST(Store, RefusesAFileThatANewerServerMigrated) {
    TemporaryFolder folder;
    std::filesystem::path file = folder / "server.sqlite";
    {
        Result<std::unique_ptr<Store>> store = Store::Open(file);
        ASSERT_TRUE(store) << store.error;
        Store::Transaction transaction = (*store)->Begin();
        // Forges the record of a migration one past the newest this build knows. It must be
        // committed, or the reopened file would look ordinary and open without complaint.
        sql::Run(transaction.Db(), "INSERT INTO schema_migrations (version, name) VALUES (?, 'from the future')",
                 Store::LatestVersion() + 1);
        transaction.Commit();
    }
    Result<std::unique_ptr<Store>> again = Store::Open(file);
    ASSERT_FALSE(again);
    EXPECT_NE(again.error.find("newer server"), std::string::npos) << again.error;
}

TEST(Store, ASecondServerOnTheSameFolderSaysSoUntilTheFirstHasGone) {
    TemporaryFolder folder;
    ServerOptions options{.dataFolder = folder / "data", .passwordCost = PasswordCost::Least()};
    Result<std::unique_ptr<Server>> first = Server::Open(options);
    ASSERT_TRUE(first) << first.error;
    Result<std::unique_ptr<Server>> second = Server::Open(options);
    ASSERT_FALSE(second);
    EXPECT_NE(second.error.find("another server is already using"), std::string::npos) << second.error;
    EXPECT_EQ((*first)->Handle({.method = "GET", .path = "/time"}).status, 200) << "the first serves on";

    // The arrow reaches the unique_ptr inside the Result, so this destroys the server itself while
    // the Result lives on. Without it the third open would meet the same refusal as the second.
    first->reset();
    Result<std::unique_ptr<Server>> third = Server::Open(options);
    EXPECT_TRUE(third) << third.error;
    EXPECT_EQ(Mode(folder / "data"), 0700);
    EXPECT_EQ(Mode(folder / "data" / "token.key"), 0600);
}

} // namespace
} // namespace ostras::server
