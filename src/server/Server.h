#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "base/DateTime.h"
#include "base/Random.h"
#include "base/Result.h"
#include "rules/frame/ServerTables.h"
#include "server/Dispatcher.h"
#include "server/http/Exchange.h"
#include "server/http/Listener.h"
#include "server/http/Paths.h"
#include "server/identity/Secrets.h"
#include "server/store/FolderLock.h"
#include "server/store/Store.h"

namespace ostras::server {

struct ServerOptions {
    std::filesystem::path dataFolder;
    /// UTC now; empty: the system's clock.
    std::function<DateTime()> clock;
    /// Seeds the generator of ids and names; empty: a seed from the system.
    std::optional<uint64_t> seed;
    PasswordCost passwordCost = PasswordCost::Interactive();
    /// The game's own tables, which the server pays and sells by.
    ServerTables tables;
};

/// The local game server and sign-in service. It lives in a data folder of its own: the database, the key that
/// signs tokens, the outbox of the mail it sends, and a lock that keeps a second server out. The game starts one
/// inside itself, `ostras-server serve` starts one for several players, and a test or a play script opens one on
/// a scratch folder and calls it without a socket, with its own clock and seed.
///
///     Result<std::unique_ptr<Server>> server = Server::Open({.dataFolder = folder});
///     if (!server) return log::Error("[Server] {}", server.error);
///     Response reply = (*server)->Handle({.method = "GET", .path = "/time"});
///     Result<std::string> url = (*server)->Listen({.port = 0});
class Server {
public:
    static Result<std::unique_ptr<Server>> Open(ServerOptions options);
    /// Stops listening; see Listener for why clients should close first.
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    /// Answers one request in this process, from any thread.
    Response Handle(const Request& request) { return _dispatcher->Handle(request); }

    /// Starts serving on a socket as well, until Stop or the end; its address, such as "http://127.0.0.1:40312".
    Result<std::string> Listen(const ListenOptions& options);
    void Stop() { _listener.reset(); }

    /// The database, for operator commands in the same process.
    Store& GetStore() { return *_store; }
    const std::filesystem::path& DataFolder() const { return _dataFolder; }
    const PathTable& Paths() const { return _paths; }
    /// What it pays and sells by, for operator commands in the same process.
    const ServerTables& Tables() const { return _tables; }

    /// The files of a data folder.
    static std::filesystem::path DatabaseFile(const std::filesystem::path& dataFolder);
    static std::filesystem::path OutboxFolder(const std::filesystem::path& dataFolder);

private:
    Server(std::filesystem::path dataFolder, FolderLock lock, std::unique_ptr<Store> store, TokenSigner signer,
           ServerOptions options);

    std::filesystem::path _dataFolder;
    FolderLock _lock;
    std::unique_ptr<Store> _store;
    TokenSigner _signer;
    Random _random;
    ServerTables _tables;
    PathTable _paths;
    std::unique_ptr<ServerParts> _parts;
    std::unique_ptr<Dispatcher> _dispatcher;
    std::unique_ptr<Listener> _listener;
};

} // namespace ostras::server
