/*
 * Runs cpp-httplib behind a single handler function: each request is copied into the server's own
 * Request, and the handler's Response is copied back as JSON. Start configures the server and
 * binds the port on the caller's thread, so a bad certificate or a taken port comes back as a
 * Failure. Only then does a second thread begin to accept connections, which the destructor stops
 * and joins.
 */
#include "server/http/Listener.h"

#include <chrono>

#include <httplib.h>
#include <sys/socket.h>

#include "base/Numbers.h"
#include "server/Dispatcher.h"

namespace ostras::server {
namespace {

constexpr const char* JSON_TYPE = "application/json; charset=utf-8";

Request FromHttplib(const httplib::Request& request) {
    Request ours{.method = request.method, .path = request.path, .headers = {}, .body = request.body};
    // A header sent twice keeps both entries; Request::Header then returns the first.
    for (const auto& [name, value] : request.headers) ours.headers.emplace_back(name, value);
    return ours;
}

std::string UrlOf(bool secure, const std::string& host, int port) {
    bool bare6 = host.find(':') != std::string::npos;
    return fmt::format("{}://{}{}{}:{}", secure ? "https" : "http", bare6 ? "[" : "", host, bare6 ? "]" : "", port);
}

} // namespace

Result<ListenOptions> ParseListenAddress(std::string_view text) {
    ListenOptions options;
    // The last colon separates the port, so "[::1]:8080" splits into "[::1]" and "8080".
    size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return Failure{fmt::format("'{}' is no HOST:PORT", text)};
    std::string_view host = text.substr(0, colon);
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
    // An empty host, as in ":8080", keeps the loopback default.
    if (!host.empty()) options.host = std::string(host);
    std::optional<int> port = ParseInteger<int>(text.substr(colon + 1));
    if (!port || *port < 0 || *port > 65535) return Failure{fmt::format("'{}' has no port from 0 to 65535", text)};
    options.port = *port;
    return options;
}

Result<std::unique_ptr<Listener>> Listener::Start(const ListenOptions& options, Handle handle) {
    // Either file alone asks for HTTPS, so a half-given pair fails below instead of quietly
    // serving plain HTTP.
    bool secure = !options.certificate.empty() || !options.key.empty();
    auto listener = std::unique_ptr<Listener>(new Listener());
    if (secure) {
        if (options.certificate.empty() || options.key.empty())
            return Failure{"HTTPS needs both a certificate and its key"};
        auto server = std::make_unique<httplib::SSLServer>(options.certificate.c_str(), options.key.c_str());
        if (!server->is_valid())
            return Failure{fmt::format("cannot use the certificate {} with the key {}", options.certificate.string(),
                                       options.key.string())};
        listener->_server = std::move(server);
    } else {
        listener->_server = std::make_unique<httplib::Server>();
    }
    httplib::Server& server = *listener->_server;
    server.set_tcp_nodelay(true);
    server.set_socket_options([](int socket) {
        int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    });
    server.set_payload_max_length(MAX_BODY_BYTES);
    server.set_keep_alive_max_count(1000);

    // Holds its own copy of the handler, because the routes go on calling it after Start has
    // returned.
    auto answer = [handle](const httplib::Request& request, httplib::Response& response) {
        Response ours = handle(FromHttplib(request));
        response.status = ours.status;
        response.set_content(ours.body, JSON_TYPE);
    };
    server.Get(".*", answer);
    server.Post(".*", answer);
    server.Put(".*", answer);
    server.Delete(".*", answer);
    server.Patch(".*", answer);
    server.Options(".*", answer);
    // What cpp-httplib refuses on its own (a body over the limit, a request it cannot read) still gets a JSON body.
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response) -> httplib::Server::HandlerResponse {
            // The error handler also runs for error statuses that our own handler answered; those
            // already carry a body and must pass unchanged.
            if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            std::string error = response.status == 413 ? "the body is larger than 4 MiB"
                                                       : fmt::format("HTTP status {}", response.status);
            response.set_content(fmt::format(R"({{"error":"{}"}})", error), JSON_TYPE);
            return httplib::Server::HandlerResponse::Handled;
        }));

    if (options.port == 0) {
        // The system picks the port here, so the number has to be read back for Port() and Url();
        // a negative one means the bind failed.
        listener->_port = server.bind_to_any_port(options.host);
        if (listener->_port < 0) return Failure{fmt::format("cannot listen on {}", options.host)};
    } else {
        if (!server.bind_to_port(options.host, options.port))
            return Failure{fmt::format("cannot listen on {}:{}: is another server there?", options.host, options.port)};
        listener->_port = options.port;
    }
    listener->_url = UrlOf(secure, options.host, listener->_port);
    // The reference stays good when the listener's pointer is moved, as the server lives on the
    // heap, and the destructor joins this thread before the server is freed.
    listener->_thread = std::thread([&server] { server.listen_after_bind(); });
    // Requests may come as soon as this returns.
    auto start = std::chrono::steady_clock::now();
    while (!server.is_running() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return listener;
}

Listener::~Listener() {
    // Both checks matter when Start gives up early: a refused certificate leaves no server, and a
    // failed bind leaves a server without a thread.
    if (_server) _server->stop();
    if (_thread.joinable()) _thread.join();
}

} // namespace ostras::server
