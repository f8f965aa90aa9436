/*
 * Checks the HTTP service that answers from a handler within the process. Send only queues a
 * request; Poll passes it to the handler, and polling also notices replies that were finished or
 * have run out of time. The fixture installs a clock moved by hand and a handler that answers,
 * holds or ignores a request depending on its URL.
 */
#include "engine/services/InProcessHttp.h"

#include <gtest/gtest.h>

#include "engine/services/Services.h"

namespace ostras {
namespace {

class InProcessHttpTest : public testing::Test {
protected:
    InProcessHttpTest() {
        auto clock = std::make_unique<SteppedClock>();
        // Taken before ownership moves to the services; the pointer is good until they are reset.
        _clock = clock.get();
        auto http = std::make_unique<InProcessHttp>([this](const HttpRequest& request, HttpReply reply) {
            _handled.push_back(request.url);
            if (request.url == "/hello") reply.Finish(200, "hi " + request.body);
            // The stored copy shares its state with the sender's reply, so a test can answer it
            // later.
            if (request.url == "/later") _held.push_back(reply);
            // "/lost" is handled and never answered.
        });
        Services::Install({.clock = std::move(clock), .http = std::move(http)});
    }
    // The handler writes into this fixture, so it has to go before the members do.
    ~InProcessHttpTest() override { Services::Reset(); }

    SteppedClock* _clock;
    std::vector<std::string> _handled;
    std::vector<HttpReply> _held;
};

TEST_F(InProcessHttpTest, AnswersAtTheNextPollLikeAServer) {
    Http& http = Services::Http();
    HttpReply hello = http.Send({.method = HttpMethod::Post, .url = "/hello", .body = "hero"});
    HttpReply later = http.Send({.url = "/later"});
    HttpReply cancelled = http.Send({.url = "/hello"});
    cancelled.Cancel();
    EXPECT_TRUE(_handled.empty()) << "nothing is handled inside Send";
    // The cancelled request still counts until the next poll clears it.
    EXPECT_EQ(http.InFlight(), 3);

    http.Poll();
    EXPECT_EQ(_handled, (std::vector<std::string>{"/hello", "/later"})) << "a cancelled request is not handled";
    EXPECT_EQ(hello.Text(), "hi hero");
    EXPECT_FALSE(later.Done());
    EXPECT_EQ(http.InFlight(), 1);

    _held.front().Finish(409, "taken");
    // The answer was given outside a poll, and this poll takes the request off the count.
    http.Poll();
    EXPECT_EQ(later.Result(), HttpResult::HttpError);
    EXPECT_EQ(later.Text(), "taken");
    EXPECT_EQ(http.InFlight(), 0);
}

TEST_F(InProcessHttpTest, AnUnansweredRequestTimesOutOnTheServicesClock) {
    Http& http = Services::Http();
    HttpReply lost = http.Send({.url = "/lost", .timeoutSeconds = 10.0});
    HttpReply defaulted = http.Send({.url = "/lost"});
    http.Poll();
    _clock->Advance(9.99);
    http.Poll();
    EXPECT_FALSE(lost.Done());
    // 9.99 + 0.01 reaches exactly the 10 s asked for, which already counts as timed out.
    _clock->Advance(0.01);
    http.Poll();
    EXPECT_EQ(lost.Result(), HttpResult::NoStatus);
    EXPECT_EQ(lost.Error(), "Timed out after 10 s");
    EXPECT_FALSE(defaulted.Done());
    // Makes 30 s since sending, the default timeout, so the drain can end with nothing in flight.
    _clock->Advance(20.0);
    EXPECT_TRUE(http.Drain(1.0));
    EXPECT_EQ(defaulted.Result(), HttpResult::NoStatus);
}

TEST(InProcessHttp, WithoutAHandlerTheNetworkIsDown) {
    Services::Reset();
    HttpReply reply = Services::Http().Send({.url = "https://game.example.com/config"});
    // Even a failure known in advance is not reported inside Send, so callers see the same order
    // as with a real server.
    EXPECT_FALSE(reply.Done());
    Services::Http().Poll();
    EXPECT_EQ(reply.Result(), HttpResult::NoStatus);
    EXPECT_EQ(reply.Error(), "No network");
}

} // namespace
} // namespace ostras
