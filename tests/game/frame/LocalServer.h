#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/Http.h"
#include "server/Operator.h"
#include "server/Server.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras {

/// The real local server on a scratch folder, answering the game's requests in this process as an InProcessHttp
/// handler, on the services' clock. A test scripts faults on top: a reply the server gave but that never arrives
/// (held until Release), or a reply in place of the server's.
class LocalServer {
public:
    static constexpr const char* BASE = "http://ostras.test";

    struct Seen {
        HttpMethod method;
        std::string path;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        /// When it was handled, in the services' real seconds.
        double at = 0;
        /// Empty when the header is missing.
        std::string Header(std::string_view name) const;
    };

    LocalServer();
    /// Opens the server again on the same folder, paying these dungeons' runs; before the first request.
    void UseDungeons(DungeonPayTable dungeonPay);
    /// The same, selling by this shop.
    void UseShop(ShopTable shop);
    /// The same, with these guild tables.
    void UseGuild(GuildTables guild);

    /// The handler of an InProcessHttp.
    void Handle(const HttpRequest& request, HttpReply reply);

    /// The next `count` requests to `path` are handled, but their replies are kept until Release.
    void Hold(const std::string& path, int count = 1) { _hold[path] += count; }
    /// Sends the kept replies, as late as that is.
    void Release();
    /// The next request to `path` is answered so, without reaching the server.
    void Answer(const std::string& path, int status, std::string body) { _canned[path].emplace_back(status, body); }

    /// A request straight to the server, as another device would send it, with any further headers.
    server::Response Call(std::string method, std::string path, std::string body, std::string_view idToken,
                          std::vector<std::pair<std::string, std::string>> headers = {});
    server::Operator Operator();

    const std::vector<Seen>& Requests() const { return _seen; }
    std::vector<Seen> RequestsTo(std::string_view path) const;
    int Count(std::string_view path) const { return static_cast<int>(RequestsTo(path).size()); }
    std::vector<std::string> Paths() const;
    std::filesystem::path Outbox() const;

private:
    void Open();

    struct Held {
        HttpReply reply;
        server::Response response;
    };

    TemporaryFolder _folder;
    DungeonPayTable _dungeonPay;
    ShopTable _shop;
    GuildTables _guild;
    std::unique_ptr<server::Server> _server;
    std::map<std::string, int> _hold;
    std::map<std::string, std::deque<std::pair<int, std::string>>> _canned;
    std::vector<Held> _held;
    std::vector<Seen> _seen;
};

} // namespace ostras
