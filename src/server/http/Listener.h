#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "base/Result.h"
#include "server/http/Exchange.h"

namespace httplib {
class Server;
}

namespace ostras::server {

struct ListenOptions {
    /// A name or address of this machine; loopback unless the operator says otherwise.
    std::string host = "127.0.0.1";
    /// 0 takes a free port.
    int port = 0;
    /// Both, for HTTPS: PEM files.
    std::filesystem::path certificate;
    std::filesystem::path key;
};

/// Reads "HOST:PORT", "[::1]:PORT" or ":PORT" into the options, or says what is wrong.
Result<ListenOptions> ParseListenAddress(std::string_view text);

/// The socket side of the server: cpp-httplib on its own threads, handing every request to `handle`. TCP nodelay
/// is set, since small replies would otherwise wait 40 ms for an acknowledgement, and SO_REUSEADDR is the only
/// socket option, so that a restart can bind at once while a second server on the same port still fails.
class Listener {
public:
    using Handle = std::function<Response(const Request&)>;

    static Result<std::unique_ptr<Listener>> Start(const ListenOptions& options, Handle handle);
    /// Stops, once the connections it serves have ended: a client that keeps its connection alive holds the
    /// stop up to five seconds, so close clients first.
    ~Listener();

    /// "http://127.0.0.1:43117", or https.
    const std::string& Url() const { return _url; }
    int Port() const { return _port; }

private:
    Listener() = default;

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    std::string _url;
    int _port = 0;
};

} // namespace ostras::server
