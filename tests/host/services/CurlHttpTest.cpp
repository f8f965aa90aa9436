/*
 * Runs `CurlHttp` against real servers on the loopback address and checks how each kind of ending
 * shows in the `HttpReply`. The test thread sends and polls, while the server answers from its own
 * threads, so what they share is atomic or under a mutex. Transfers move on only while the client
 * is polled or drained, which is why most tests go through `PollUntilDone`. Teardown order
 * matters: slow handlers are released, then the client goes, then the server is stopped and
 * joined.
 */
#include "host/services/CurlHttp.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ostras {
namespace {

using Steady = std::chrono::steady_clock;

// The steady clock never jumps when the system time is set, so the time limits below hold.
double SecondsSince(Steady::time_point start) {
    return std::chrono::duration<double>(Steady::now() - start).count();
}

/// Polls as a frame would, until the reply ends or `seconds` pass.
bool PollUntilDone(Http& http, const HttpReply& reply, double seconds = 10.0) {
    auto start = Steady::now();
    while (!reply.Done() && SecondsSince(start) < seconds) {
        http.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks the reply again instead of reporting the time, so a reply that ended in the last poll
    // still counts as done.
    return reply.Done();
}

/// A certificate that nobody vouches for, for 127.0.0.1.
struct SelfSignedCertificate {
    // These initialisers run before the constructor body, which needs both objects. The body fills
    // in the fields first and signs last, since the signature covers what was set before it.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();

    SelfSignedCertificate() {
        // X.509 versions count from zero, so 2 means version 3.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Valid from an hour ago until an hour from now, so a small difference in clocks does not
        // make the dates the reason for a refusal.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Naming the subject as its own issuer, and signing with its own key, is what makes the
        // certificate self-signed.
        X509_set_issuer_name(certificate, name);
        X509_sign(certificate, key, EVP_sha256());
    }
    ~SelfSignedCertificate() {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

/// A server on a free loopback port, answering from threads of its own while the test runs.
class LoopbackServer {
public:
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server) : _server(std::move(server)) {
        _server->set_tcp_nodelay(true);
        // This callback takes the place of the library's default socket options.
        _server->set_socket_options([](int socket) {
            int on = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        });
    }
    // The server must stop before the join, or the join would wait on a loop that is still
    // listening. The thread is not joinable if `Start` was never called or gave up before making
    // it, and destroying it while joinable would end the process.
    ~LoopbackServer() {
        _server->stop();
        if (_thread.joinable()) _thread.join();
    }

    httplib::Server& operator*() { return *_server; }
    httplib::Server* operator->() { return _server.get(); }

    // Binding happens on the calling thread, so the port is known before the listening thread
    // starts. The assertions leave only this method, not the test that called it.
    void Start() {
        _port = _server->bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0);
        _thread = std::thread([this] { _server->listen_after_bind(); });
        auto start = Steady::now();
        // Listening begins on the other thread, so the start waits up to five seconds for it and a
        // first request cannot come too early.
        while (!_server->is_running() && SecondsSince(start) < 5.0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(_server->is_running());
    }
    int Port() const { return _port; }
    std::string Url(std::string_view scheme, std::string_view path) const {
        return fmt::format("{}://127.0.0.1:{}{}", scheme, _port, path);
    }

private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
};

// Gives each test a fresh server and client. Handlers are registered before `Start`, so no server
// thread looks for a route while the table is still being filled.
class CurlHttpTest : public testing::Test {
protected:
    CurlHttpTest() {
        // Runs ahead of routing, so a request to an unknown path is counted too. `Unhandled`
        // passes the request on to the handlers below.
        _server->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++_requests;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        _server->Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello there", "text/plain");
        });
        _server->Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content(R"({"error":"no such hero"})", "application/json");
        });
        _server->Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            // The handler writes on a server thread while the test reads through `Seen`, which
            // takes the same lock and returns a copy.
            std::scoped_lock lock(_seenMutex);
            _seen = request;
            response.set_content(std::to_string(request.body.size()), "text/plain");
        });
        _server->Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            // Holds the answer back until the fixture lets go, or for five seconds at most, so
            // that a failed test cannot hang the server.
            auto start = Steady::now();
            while (!_release && SecondsSince(start) < 5.0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            response.set_content("late", "text/plain");
        });
        _server.Start();
    }
    ~CurlHttpTest() override {
        // Comes first so that a handler waiting in `/slow` returns soon; otherwise the server's
        // join could take up to five seconds.
        _release = true;
        _http.reset();
    }

    httplib::Request Seen() {
        std::scoped_lock lock(_seenMutex);
        return _seen;
    }

    // The handlers use these members through `this`. Being declared before `_server`, they are
    // destroyed after it, when its threads have been joined.
    std::atomic<bool> _release = false;
    std::atomic<int> _requests = 0;
    std::mutex _seenMutex;
    httplib::Request _seen;
    LoopbackServer _server{std::make_unique<httplib::Server>()};
    // Goes before the server, so that no connection is left for the server to wait on.
    std::optional<CurlHttp> _http{std::in_place};
};

TEST_F(CurlHttpTest, TellsSuccessErrorStatusAndNoStatusApart) {
    HttpReply hello = _http->Send({.url = _server.Url("http", "/hello")});
    // Both requests are in flight together, so polling for the first also moves the second along.
    HttpReply missing = _http->Send({.url = _server.Url("http", "/missing")});
    EXPECT_FALSE(hello.Done()) << "a request never completes inside Send";
    ASSERT_TRUE(PollUntilDone(*_http, hello));
    ASSERT_TRUE(PollUntilDone(*_http, missing));

    EXPECT_EQ(hello.Result(), HttpResult::Success);
    EXPECT_EQ(hello.Status(), 200);
    EXPECT_EQ(hello.Text(), "hello there");
    EXPECT_EQ(hello.Error(), "");

    EXPECT_EQ(missing.Result(), HttpResult::HttpError);
    EXPECT_EQ(missing.Status(), 404);
    EXPECT_EQ(missing.Text(), R"({"error":"no such hero"})");
    EXPECT_EQ(missing.Error(), "HTTP 404");

    // A port that is held but never listens refuses the connection.
    int holder = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system pick a free one, and `getsockname` below reads back which it was.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    socklen_t length = sizeof(address);
    getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);
    HttpReply refused = _http->Send({.url = fmt::format("http://127.0.0.1:{}/hello", ntohs(address.sin_port))});
    ASSERT_TRUE(PollUntilDone(*_http, refused));
    // Closed only after the reply has ended, so that no other process can take the port and answer
    // in the meantime.
    close(holder);
    EXPECT_EQ(refused.Result(), HttpResult::NoStatus);
    EXPECT_EQ(refused.Status(), 0);
    EXPECT_FALSE(refused.Error().empty());
    EXPECT_EQ(_http->InFlight(), 0);
}

TEST_F(CurlHttpTest, PostCarriesItsHeadersInOrderAndItsWholeBody) {
    std::string body(1'500'000, '\0');
    // The pattern runs through the values 0 to 250 and repeats after 251 bytes: index 1 gives 7
    // and index 36 gives 252 % 251 = 1. It holds zero bytes, which would cut a body treated as a C
    // string, and its odd period shows up lost or shifted blocks.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7 % 251);
    HttpReply reply = _http->Send({.method = HttpMethod::Post,
                                   .url = _server.Url("http", "/echo"),
                                   .headers = {{"Content-Type", "application/json"},
                                               {"X-Step", "one"},
                                               {"Authorization", "Bearer token"},
                                               {"X-Step", "two"}},
                                   .body = body});
    auto start = Steady::now();
    ASSERT_TRUE(PollUntilDone(*_http, reply));
    // Without the "100 Continue" wait, a large body is not a second late.
    EXPECT_LT(SecondsSince(start), 0.9);
    ASSERT_EQ(reply.Result(), HttpResult::Success) << reply.Error();

    httplib::Request seen = Seen();
    EXPECT_EQ(seen.body, body);
    EXPECT_EQ(seen.get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(seen.get_header_value("Authorization"), "Bearer token");
    // Two headers share this name, so reading a single value would hide the loss of the other or a
    // change in their order.
    auto [first, last] = seen.headers.equal_range("X-Step");
    std::vector<std::string> steps;
    for (auto it = first; it != last; ++it) steps.push_back(it->second);
    EXPECT_EQ(steps, (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(seen.has_header("Expect"));
}

TEST_F(CurlHttpTest, GivesUpAtItsTimeOut) {
    auto start = Steady::now();
    HttpReply reply = _http->Send({.url = _server.Url("http", "/slow"), .timeoutSeconds = 0.3});
    ASSERT_TRUE(PollUntilDone(*_http, reply));
    EXPECT_EQ(reply.Result(), HttpResult::NoStatus);
    EXPECT_NE(reply.Error().find("timed out"), std::string::npos) << reply.Error();
    // The lower bound catches a request that fails at once for another reason. The upper one lies
    // below the five seconds `/slow` can hold, so waiting for the answer would not pass.
    EXPECT_GT(SecondsSince(start), 0.25);
    EXPECT_LT(SecondsSince(start), 3.0);
}

TEST_F(CurlHttpTest, RefusesUnsafeRequestsBeforeAnyConnection) {
    int port = _server.Port();
    struct Case {
        std::string url;
        std::vector<std::pair<std::string, std::string>> headers;
        const char* error;
    };
    // 0.0.0.0 and [::] would reach this very server: being refused, they never do.
    for (const auto& [url, headers, error] :
         {Case{fmt::format("http://0.0.0.0:{}/hello", port), {}, "Refused plain http to 0.0.0.0"},
          {fmt::format("http://[::]:{}/hello", port), {}, "Refused plain http to [::]"},
          {fmt::format("http://127.0.0.1.example.com:{}/hello", port), {}, "Refused plain http"},
          {"http://game.example.com/player/save", {}, "Refused plain http to game.example.com"},
          {fmt::format("ftp://127.0.0.1:{}/hello", port), {}, "only http and https"},
          {"file:///etc/passwd", {}, "only http and https"},
          {fmt::format("http://127.0.0.1:{}/he llo", port), {}, "Refused the address"},
          {"/player/save", {}, "Refused the address"},
          {_server.Url("http", "/hello"), {{"X-Name", "a\r\nX-Injected: yes"}}, "Refused the header"},
          {_server.Url("http", "/hello"), {{"X-Bad:", "a"}}, "Refused the header"}}) {
        HttpReply reply = _http->Send({.url = url, .headers = headers});
        // Done without any poll: a refusal is settled inside `Send`, unlike a request that goes
        // out.
        EXPECT_TRUE(reply.Done()) << url;
        EXPECT_EQ(reply.Result(), HttpResult::NoStatus) << url;
        EXPECT_NE(reply.Error().find(error), std::string::npos) << url << ": " << reply.Error();
    }
    EXPECT_EQ(_http->InFlight(), 0);
    // One poll gives a request that was queued in spite of its refusal the chance to move before
    // the count is read.
    _http->Poll();
    EXPECT_EQ(_requests, 0) << "nothing reached the server";

    // Every loopback form is let through: they fail only because nothing listens on port 1.
    for (const char* url : {"http://127.0.0.1:1/", "http://127.7.0.1:1/", "http://LocalHost:1/", "http://[::1]:1/"}) {
        HttpReply reply = _http->Send({.url = url});
        ASSERT_TRUE(PollUntilDone(*_http, reply)) << url;
        EXPECT_EQ(reply.Result(), HttpResult::NoStatus) << url;
        // The result is `NoStatus` for a refusal and for a failed connection alike, so only the
        // text tells them apart.
        EXPECT_EQ(reply.Error().find("Refused"), std::string::npos) << url << ": " << reply.Error();
    }
}

TEST_F(CurlHttpTest, RefusesACertificateNobodyVouchesFor) {
    // Declared before the server that uses it, and therefore freed after it.
    SelfSignedCertificate certificate;
    LoopbackServer secure(std::make_unique<httplib::SSLServer>(certificate.certificate, certificate.key));
    ASSERT_TRUE(secure->is_valid());
    std::atomic<bool> answered = false;
    secure->Get("/hello", [&answered](const httplib::Request&, httplib::Response& response) {
        answered = true;
        response.set_content("hello", "text/plain");
    });
    secure.Start();
    {
        // A client of its own, in an inner scope, so that its connections are closed before
        // `secure` stops and joins its thread.
        CurlHttp http;
        HttpReply reply = http.Send({.url = secure.Url("https", "/hello")});
        ASSERT_TRUE(PollUntilDone(http, reply));
        EXPECT_EQ(reply.Result(), HttpResult::NoStatus);
        EXPECT_NE(reply.Error().find("certificate"), std::string::npos) << reply.Error();
    }
    // The handshake fails before any request is sent, so the handler never runs.
    EXPECT_FALSE(answered);
}

TEST_F(CurlHttpTest, CancelAndShutDownEndRequestsInFlight) {
    HttpReply cancelled = _http->Send({.url = _server.Url("http", "/slow")});
    HttpReply abandoned = _http->Send({.url = _server.Url("http", "/slow")});
    // Lets both transfers begin, so that the cancel meets one in flight.
    _http->Poll();
    cancelled.Cancel();
    EXPECT_TRUE(cancelled.Done());
    EXPECT_EQ(cancelled.Result(), HttpResult::NoStatus);
    EXPECT_EQ(cancelled.Error(), "Cancelled");
    // `Cancel` ends the reply at once, and after this poll the client no longer counts the
    // transfer. Of the two, one is left.
    _http->Poll();
    EXPECT_EQ(_http->InFlight(), 1);

    // Destroying the client ends what is still in flight, and the reply can be read after the
    // client is gone. The reset in the fixture's destructor then finds nothing to do.
    _http.reset();
    EXPECT_TRUE(abandoned.Done());
    EXPECT_EQ(abandoned.Result(), HttpResult::NoStatus);
}

TEST_F(CurlHttpTest, DrainWaitsForTheLastRequestButNotForever) {
    HttpReply upload = _http->Send({.method = HttpMethod::Post, .url = _server.Url("http", "/echo"), .body = "{}"});
    // `Drain` does the polling itself and returns true once nothing is left in flight.
    EXPECT_TRUE(_http->Drain(5.0));
    EXPECT_TRUE(upload.Succeeded()) << upload.Error();
    EXPECT_EQ(Seen().body, "{}");

    HttpReply stuck = _http->Send({.url = _server.Url("http", "/slow")});
    auto start = Steady::now();
    EXPECT_FALSE(_http->Drain(0.2));
    EXPECT_LT(SecondsSince(start), 1.0);
    // Running out of time leaves the request as it was; here the fixture's teardown ends it.
    EXPECT_FALSE(stuck.Done());
}

} // namespace
} // namespace ostras
