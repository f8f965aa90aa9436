/*
 * Starts real servers on local ports and talks to them over HTTP through curl. One test covers
 * listening, a body over the size limit and a port that is already taken. The other checks how the
 * text of a listen address is read, without opening a port.
 */
#include "server/http/Listener.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "host/services/CurlHttp.h"
#include "server/Server.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras::server {
namespace {

// Blocks until the reply is done by polling the client about once a millisecond, since the
// transfer moves on only while it is polled. The ten-second limit overrides the caller's and keeps
// a silent server from holding the test forever.
HttpReply Await(Http& http, HttpRequest request) {
    request.timeoutSeconds = 10;
    HttpReply reply = http.Send(std::move(request));
    while (!reply.Done()) {
        http.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return reply;
}

TEST(Listener, AServerInTheProcessListensOnAFreePortThatNoOtherServerShares) {
    TemporaryFolder folder;
    Result<std::unique_ptr<Server>> server =
        Server::Open({.dataFolder = folder / "one", .passwordCost = PasswordCost::Least()});
    ASSERT_TRUE(server) << server.error;
    // Port 0 asks the system for any free port, so the real one is known only from the returned
    // URL.
    Result<std::string> url = (*server)->Listen({.port = 0});
    ASSERT_TRUE(url) << url.error;
    {
        // The client lives in this block alone and is gone before the second server tries the
        // port.
        CurlHttp http;
        HttpReply time = Await(http, {.method = HttpMethod::Get, .url = *url + "/time"});
        EXPECT_EQ(time.Status(), 200) << time.Error();

        // cpp-httplib refuses this one itself, before the body is read; the body is still JSON.
        HttpReply large = Await(
            http,
            {.method = HttpMethod::Post, .url = *url + "/player/save", .body = std::string(MAX_BODY_BYTES + 1, ' ')});
        EXPECT_EQ(large.Status(), 413);
        EXPECT_NE(large.Text().find("\"error\""), std::string::npos) << large.Text();
    }

    Result<ListenOptions> taken = ParseListenAddress(url->substr(url->rfind('/') + 1));
    ASSERT_TRUE(taken) << taken.error;
    Result<std::unique_ptr<Server>> second =
        Server::Open({.dataFolder = folder / "two", .passwordCost = PasswordCost::Least()});
    ASSERT_TRUE(second) << second.error;
    Result<std::string> refused = (*second)->Listen(*taken);
    // The message is built only when the check fails, so the URL is not read from an error result.
    EXPECT_FALSE(refused) << "two servers on one port: " << *refused;
}

TEST(Listener, ReadsTheAddressesAnOperatorWrites) {
    struct Case {
        const char* text;
        const char* host;
        int port;
    };
    // A missing host means the local machine only, and the brackets that set an IPv6 address apart
    // from its port are removed.
    for (auto [text, host, port] : {Case{"127.0.0.1:8470", "127.0.0.1", 8470},
                                    {"0.0.0.0:0", "0.0.0.0", 0},
                                    {"[::1]:9000", "::1", 9000},
                                    {":9000", "127.0.0.1", 9000}}) {
        Result<ListenOptions> read = ParseListenAddress(text);
        ASSERT_TRUE(read) << text << ": " << read.error;
        EXPECT_EQ(read->host, host) << text;
        EXPECT_EQ(read->port, port) << text;
    }
    // No colon, no port, a word as port, one past the highest port 65535, and a negative port.
    for (const char* wrong : {"8470", "localhost:", "localhost:http", "localhost:65536", "localhost:-1"})
        EXPECT_FALSE(ParseListenAddress(wrong)) << wrong;
}

} // namespace
} // namespace ostras::server
