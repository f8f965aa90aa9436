/*
 * Checks how failed requests are described, which refusals are read as a gate, and how a login
 * retries and builds its requests. The first two groups hand finished replies to static functions
 * and need no server. The LoginRetries tests play real logins against the fixture's local server
 * and then read the recorded requests, with their times, headers and bodies.
 */
#include "game/frame/net/ServerManager.h"

#include <gtest/gtest.h>

#include "game/frame/account/CirrelAuthManager.h"
#include "rules/frame/ServerLogin.h"
#include "tests/game/frame/AccountFixture.h"

namespace ostras {
namespace {

// Takes a reply through the same two states as a real request, pending and then finished, so the
// static functions can be tested without sending anything.
HttpReply Answered(int status, std::string body) {
    HttpReply reply = HttpReply::Pending();
    reply.Finish(status, std::move(body));
    return reply;
}

// The limit counts characters, not bytes. In UTF-8 é takes two bytes: 299 x and two é are 301
// characters, so the last is cut and dots are added, while 299 x and one é are exactly 300
// characters and stay whole although they fill 301 bytes.
TEST(ServerManagerDescribe, NamesTheFailureAndCutsTheBodyAtThreeHundredCharacters) {
    const std::string long299 = std::string(299, 'x');
    EXPECT_EQ(ServerManager::Describe(Answered(500, long299 + "éé"), "GET /x"),
              "GET /x failed — result: HttpError, http: 500, error: HTTP 500 | body: " + long299 + "é...");
    EXPECT_EQ(ServerManager::Describe(Answered(503, long299 + "é"), "GET /x"),
              "GET /x failed — result: HttpError, http: 503, error: HTTP 503 | body: " + long299 + "é");
    // A reply that failed before a status came reports http 0 and has no body part in its text.
    HttpReply silent = HttpReply::Pending();
    silent.Fail("No network");
    EXPECT_EQ(ServerManager::Describe(silent, "POST /y"),
              "POST /y failed — result: NoStatus, http: 0, error: No network");
}

// A gate needs both a fitting HTTP status and a JSON body with a status field. An unknown status
// word such as weather still makes a gate, with the general message, and an empty or absent
// message falls back to a default text. A 500 is no gate even with a maintenance body.
TEST(ServerManagerGate, ReadsAGateOnlyFromALoginRefusalWithAStatus) {
    struct Case {
        int status;
        const char* body;
        bool gate;
        const char* message;
        const char* predicate;
    };
    const Case cases[] = {
        {503, R"({"status":"maintenance"})", true, "The server is temporarily unavailable.", ""},
        {403, R"({"status":"banned","reason":"cheating"})", true, "This account has been suspended.", "banned"},
        {426, R"({"status":"update_required","message":""})", true, "A new version is required to continue.", "update"},
        {503, R"({"status":"maintenance","message":"Back at noon"})", true, "Back at noon", ""},
        {403, R"({"status":"device_conflict"})", true, "The server is temporarily unavailable.", "device"},
        {403, R"({"status":"weather"})", true, "The server is temporarily unavailable.", ""},
        {403, "", false, "", ""},
        {403, R"({"message":"go away"})", false, "", ""},
        {403, "null", false, "", ""},
        {500, R"({"status":"maintenance"})", false, "", ""},
        {503, "<html>", false, "", ""},
    };
    for (const Case& c : cases) {
        // The gate starts out filled, so a reading that finds no gate has to clear it; left as it
        // was, the stale status could pass for a gate.
        ServerGateInfo gate{.status = "stale"};
        EXPECT_EQ(CirrelAuthManager::TryReadGate(Answered(c.status, c.body), gate), c.gate)
            << c.status << " " << c.body;
        EXPECT_EQ(gate.message, c.message) << c.body;
        if (!c.gate) EXPECT_FALSE(gate.IsGate()) << "a refusal that is no gate leaves none behind";
        std::string predicate = gate.IsBanned() ? "banned" : gate.IsUpdateRequired() ? "update" : "";
        if (gate.IsDeviceConflict()) predicate = "device";
        // No row expects other, so a row fails if one of these two predicates holds for it.
        // Maintenance and unknown words match none of the predicates asked here and leave the text
        // empty.
        if (gate.IsConnectionLost() || gate.IsIntegrityBlocked()) predicate = "other";
        EXPECT_EQ(predicate, c.predicate) << c.body;
    }
    ServerGateInfo banned;
    ASSERT_TRUE(CirrelAuthManager::TryReadGate(Answered(403, R"({"status":"banned","reason":"cheating"})"), banned));
    EXPECT_EQ(banned.reason, "cheating");
}

using LoginRetries = AccountFixture;

// The first two attempts get no answer and run into their time limit, and the third is answered.
// Only the waits and the progress texts tell the player's side of it; no failure is reported in
// between.
TEST_F(LoginRetries, ALoginThatTimesOutTwiceSucceedsOnTheThirdAttempt) {
    Launch();
    server.Hold("/auth/login", 2);
    auth->LoginAnonymous();
    // Two timeouts and two pauses take 15 + 1.5 + 15 + 3 = 34.5 seconds before the third attempt
    // starts, so the limit must be well above that.
    PlayUntil([this] { return Heard("success"); }, 90);
    ASSERT_TRUE(Heard("success")) << testing::PrintToString(heard);

    std::vector<LocalServer::Seen> logins = server.RequestsTo("/auth/login");
    ASSERT_EQ(logins.size(), 3u);
    // Each attempt waits out its 15 s, and the retries wait 1.5 s and 3 s of real time.
    EXPECT_NEAR(logins[1].at - logins[0].at, 15 + 1.5, 0.2);
    EXPECT_NEAR(logins[2].at - logins[1].at, 15 + 3, 0.2);
    // The number shown is that of the attempt to come: after the first failure the text says 2/3.
    EXPECT_EQ(heard, (std::vector<std::string>{"progress: Connection problem — retrying (2/3)...",
                                               "progress: Connection problem — retrying (3/3)...", "success"}));
    EXPECT_TRUE(logged.Contains("[Auth] Server login succeeded on attempt 3/3"));
    EXPECT_TRUE(logged.Contains("[Auth] Server login attempt 1/3 failed: Timed out after 15 s (result: NoStatus)"));
    EXPECT_EQ(logins[2].Header("Authorization"), "Bearer " + auth->IdToken()) << "each attempt is built afresh";
}

// A server that answers, even with an error, ends the login at once; the retries are for attempts
// without a status. The body is one that would be a gate with a 503, so the status alone makes the
// difference.
TEST_F(LoginRetries, AServerErrorIsNotRetriedAndIsNoGate) {
    Launch();
    server.Answer("/auth/login", 500, R"({"status":"maintenance"})");
    auth->LoginAnonymous();
    PlayUntil([this] { return !heard.empty(); });
    // The first retry would come after 1.5 seconds, so ten more seconds are enough to show that
    // none does.
    Play(10);
    EXPECT_EQ(heard, (std::vector<std::string>{std::string("failed: ") + CirrelAuthManager::CONNECTION_ERROR}));
    EXPECT_EQ(server.Count("/auth/login"), 1);
    EXPECT_EQ(server.Count("/player/load"), 0);
}

// Compares three kinds of request from one sign-in: the guest sign-in with a body but no token,
// the login with both, and the download with a token but no body and so no content type.
TEST_F(LoginRetries, RequestsCarryWhatTheirSenderAsks) {
    Launch();
    SignInGuest();
    LocalServer::Seen guest = server.RequestsTo("/identity/guest").front();
    EXPECT_EQ(guest.Header("Authorization"), "") << "the sign-in service's ways in carry no token";
    EXPECT_EQ(guest.Header("Content-Type"), "application/json");
    EXPECT_EQ(guest.body, "{}");

    LocalServer::Seen login = server.RequestsTo("/auth/login").front();
    EXPECT_EQ(login.method, HttpMethod::Post);
    EXPECT_EQ(login.Header("Authorization"), "Bearer " + auth->IdToken());
    Result<DeviceLoginRequest> body = json::Read<DeviceLoginRequest>(login.body);
    // The body must have been read before the lines below look into it, so the test stops here if
    // it was not.
    ASSERT_TRUE(body);
    EXPECT_EQ(body->deviceId, FixedDevice::ID);
    EXPECT_FALSE(body->force);
    EXPECT_EQ(body->appVersion, BuildVersion());

    LocalServer::Seen load = server.RequestsTo("/player/load").front();
    EXPECT_EQ(load.method, HttpMethod::Get);
    EXPECT_EQ(load.body, "");
    EXPECT_EQ(load.Header("Content-Type"), "");
    EXPECT_EQ(load.Header("Authorization"), "Bearer " + auth->IdToken());
}

} // namespace
} // namespace ostras
