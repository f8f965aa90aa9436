/*
 * Opens a data folder and runs a server on it. Open goes through the steps that may fail, in
 * order: folder, lock, database, reward table, seeding and signing key. The constructor then fills
 * the path table and hands it to the dispatcher with the store and the shared parts. Calls made in
 * the process and requests from the listener meet in Handle, so both get the same treatment.
 */
#include "server/Server.h"

#include <chrono>

#include <sodium.h>

#include "server/arena/ArenaBoards.h"
#include "server/arena/ArenaPaths.h"
#include "server/arena/HouseOpponents.h"
#include "server/arena/WeeklyPayouts.h"
#include "server/frame/FramePaths.h"
#include "server/guild/GuildBossPaths.h"
#include "server/guild/GuildPaths.h"
#include "server/guild/GuildTreasuryPaths.h"
#include "server/identity/IdentityPaths.h"
#include "server/items/ItemPaths.h"
#include "server/items/RerollPaths.h"
#include "server/liveops/CheckinPaths.h"
#include "server/liveops/IdlePaths.h"
#include "server/liveops/MailPaths.h"
#include "server/liveops/QuestPaths.h"
#include "server/liveops/TutorialPaths.h"
#include "server/modes/dungeon/DungeonPaths.h"
#include "server/modes/pantheon/PantheonPaths.h"
#include "server/progression/SoulStonePaths.h"
#include "server/progression/TitlePaths.h"
#include "server/shop/BattlePassPaths.h"
#include "server/shop/DivinePaths.h"
#include "server/shop/GachaPaths.h"
#include "server/shop/ShopPaths.h"
#include "server/shop/SigilPaths.h"
#include "server/stage/StagePaths.h"

namespace ostras::server {
namespace {

// A tick is 100 nanoseconds, so microseconds are multiplied by 10: one second is 1,000,000
// microseconds and 10,000,000 ticks.
DateTime SystemNow() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::FromTicks(DateTime::UNIX_EPOCH_TICKS +
                               std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10);
}

uint64_t SystemSeed() {
    // libsodium must be initialised before its generator is used. Only a negative result is a
    // failure; 1 means it was ready already. On failure the clock gives the seed, so the server
    // still starts.
    if (sodium_init() < 0) return static_cast<uint64_t>(SystemNow().Ticks());
    uint64_t seed = 0;
    randombytes_buf(&seed, sizeof(seed));
    return seed;
}

} // namespace

std::filesystem::path Server::DatabaseFile(const std::filesystem::path& dataFolder) {
    return dataFolder / "server.sqlite";
}

std::filesystem::path Server::OutboxFolder(const std::filesystem::path& dataFolder) {
    return dataFolder / "outbox";
}

Result<std::unique_ptr<Server>> Server::Open(ServerOptions options) {
    std::error_code error;
    // Made absolute so that a later change of the working directory does not move the database or
    // the outbox.
    std::filesystem::path folder = std::filesystem::absolute(options.dataFolder, error);
    if (error)
        return Failure{fmt::format("cannot use the data folder {}: {}", options.dataFolder.string(), error.message())};
    // Permissions are set only on a folder made here; one that exists keeps its own.
    if (!std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder, error);
        // Only the server's owner reads its players' records and its key.
        if (!error) std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
        if (error) return Failure{fmt::format("cannot make the data folder {}: {}", folder.string(), error.message())};
    }
    // Taken before the database is opened, so a second server on the same folder stops here
    // without touching it.
    Result<FolderLock> lock = FolderLock::Take(folder / "server.lock");
    if (!lock) return Failure{std::move(lock.error)};
    Result<std::unique_ptr<Store>> store = Store::Open(DatabaseFile(folder));
    if (!store) return Failure{std::move(store.error)};
    // Checked before seeding writes anything, because the dispatcher pays finished weeks from this
    // table during players' calls.
    if (std::optional<std::string> problem = WeeklyRewardProblem(options.tables.weeklyRewards))
        return Failure{*std::move(problem)};
    try {
        Store::Transaction seeding = (*store)->Begin();
        // The clock is only called here, not moved, since the constructor still has to pass it on.
        // Seeding runs at every Open, not just on a new folder.
        const DateTime now = options.clock ? options.clock() : SystemNow();
        SeedHouseOpponents(seeding.Db(), now);
        SeedHouseGuilds(seeding.Db(), options.tables.guild, now);
        seeding.Commit();
    } catch (const SQLite::Exception& failure) {
        return Failure{fmt::format("cannot seed the house opponents and guilds: {}", failure.what())};
    }
    Result<TokenSigner> signer = TokenSigner::LoadOrMake(folder / "token.key");
    if (!signer) return Failure{std::move(signer.error)};
    // The constructor is private, which std::make_unique cannot reach, so new is called here.
    return std::unique_ptr<Server>(
        new Server(folder, *std::move(lock), *std::move(store), *std::move(signer), std::move(options)));
}

Server::Server(std::filesystem::path dataFolder, FolderLock lock, std::unique_ptr<Store> store, TokenSigner signer,
               ServerOptions options)
    : _dataFolder(std::move(dataFolder)),
      _lock(std::move(lock)),
      _store(std::move(store)),
      _signer(std::move(signer)),
      _random(options.seed ? *options.seed : SystemSeed()),
      _tables(std::move(options.tables)) {
    // The table is filled before the dispatcher exists, so no request can meet it half full. A new
    // group of paths is served only once it is added here.
    AddIdentityPaths(_paths);
    AddConfigPaths(_paths);
    AddAuthPaths(_paths);
    AddPlayerPaths(_paths);
    AddItemPaths(_paths);
    AddRerollPaths(_paths);
    AddStagePaths(_paths);
    AddTutorialPaths(_paths);
    AddIdlePaths(_paths);
    AddMailPaths(_paths);
    AddCheckinPaths(_paths);
    AddQuestPaths(_paths);
    AddSoulStonePaths(_paths);
    AddTitlePaths(_paths);
    AddPantheonPaths(_paths);
    AddDungeonPaths(_paths);
    AddShopPaths(_paths);
    AddGachaPaths(_paths);
    AddBattlePassPaths(_paths);
    AddDivinePaths(_paths);
    AddSigilPaths(_paths);
    AddArenaBoardPaths(_paths);
    AddArenaPaths(_paths);
    AddGuildPaths(_paths);
    AddGuildBossPaths(_paths);
    AddGuildTreasuryPaths(_paths);
    _parts = std::make_unique<ServerParts>(ServerParts{.signer = _signer,
                                                       .passwordCost = options.passwordCost,
                                                       .outbox = OutboxFolder(_dataFolder),
                                                       .settledTables = _store->SettledTables(),
                                                       .tables = _tables});
    // The dispatcher keeps references to the paths, the store, the parts and the generator. Its
    // member is declared after theirs and so is destroyed before them; keep that order in the
    // class.
    _dispatcher = std::make_unique<Dispatcher>(_paths, *_store, *_parts,
                                               options.clock ? std::move(options.clock) : SystemNow, _random);
}

Server::~Server() {
    // The listener's callback uses this server, so listening ends before any member is destroyed.
    Stop();
}

Result<std::string> Server::Listen(const ListenOptions& options) {
    // At most one listener is held. The old one goes first, so if the new one fails to start the
    // server has no socket, though Handle still answers in the process.
    Stop();
    Result<std::unique_ptr<Listener>> listener =
        Listener::Start(options, [this](const Request& request) { return Handle(request); });
    if (!listener) return Failure{std::move(listener.error)};
    _listener = *std::move(listener);
    return _listener->Url();
}

} // namespace ostras::server
