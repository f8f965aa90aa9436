#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/JsonValue.h"
#include "base/Result.h"
#include "engine/services/Http.h"
#include "rules/frame/PlayerSaveData.h"
#include "rules/frame/ServerTables.h"
#include "tools/playtest/Script.h"

/// The game server of a play script: the real one, on a scratch folder that goes with it (and keeps the game's own
/// files too), called in this process without a socket, on the run's clock and seed, so that the same script gives
/// the same run. Between it and the
/// game lies the script's network, which can be down or lose the reply to a request that the server did handle.
/// It knows the player as `me`: the one the runner started as, or the last one to log in, as the replies say.
/// The record it shows is the one it holds, as the player's last upload left it, read whole, so that a key the
/// upload left out shows its default.
namespace ostras::server {
class Server;
}

namespace ostras::playtest {

class PlayServer {
public:
    /// The device id of the second device that `device sign-in` uses.
    static constexpr std::string_view OTHER_DEVICE = "playtest-other-device";
    /// The origin the game is given; nothing else is reached.
    static constexpr std::string_view ADDRESS = "http://playtest.invalid";
    /// UTC now, as seconds since 1970.
    using Clock = std::function<double()>;

    /// A fresh server on a scratch folder, paying and selling by `tables`.
    static Result<std::unique_ptr<PlayServer>> Open(uint64_t seed, Clock clock, ServerTables tables = {});
    /// Removes the scratch folder.
    ~PlayServer();
    PlayServer(const PlayServer&) = delete;
    PlayServer& operator=(const PlayServer&) = delete;

    /// An HTTP client for one launch of the game: each request reaches this server at the client's next poll.
    /// The server must outlive it.
    std::unique_ptr<Http> Client();
    /// Where the game keeps its files during the run.
    std::filesystem::path GameFolder() const { return _folder / "game"; }

    void SetNetwork(NetworkChange change, std::string path = {});

    /// A guest whom the runner made, as the game remembers a signed-in user.
    struct Guest {
        std::string userId;
        std::string refreshToken;
        /// As the server stored it.
        PlayerSaveData record;
    };

    /// Makes a guest who has played to this record: their player, the record's hero name (the server's own when
    /// the record gives none), and the record stored as their save, with the server's player code. The guest becomes
    /// `me`. The game's device logs in as it, so that it holds the guest's session.
    Result<Guest> StartAs(PlayerSaveData record, bool namesHero);

    /// A second device signs in to the account of that e-mail and password, and logs in to the game server as the
    /// game there would, taking the account over from the device that holds it (without the countdown, which is
    /// the other game's own). Says what it did. `me` stays who it was.
    Result<std::string> SignInElsewhere(const std::string& email, const std::string& password);

    /// Does what the operator asked, and says what it did.
    Result<std::string> Order(const OperatorOrder& order);

    /// The player code of `me`; empty while no player has logged in.
    const std::string& Me() const { return _me; }
    /// `me`'s record, as a JSON document with every key.
    Result<json::Value> Record();

private:
    PlayServer(std::filesystem::path folder, std::unique_ptr<server::Server> server, Clock clock);

    void Carry(const HttpRequest& request, HttpReply reply);

    std::filesystem::path _folder;
    std::unique_ptr<server::Server> _server;
    Clock _clock;
    bool _networkUp = true;
    /// The paths whose next reply is lost, once each, in the order the script said.
    std::vector<std::string> _losing;
    std::string _me;
};

} // namespace ostras::playtest
