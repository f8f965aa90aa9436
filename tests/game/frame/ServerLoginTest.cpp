/*
 * Logs in through CirrelAuthManager against the fixture's local server and checks the takeover
 * from another device, the logins that end outside the game, and a support session. A test signs a
 * guest in first, clears what the fixture recorded, queues server answers or changes the
 * operator's settings, and then logs in again while frames are played. The outcome is read from
 * three places: the events in heard, the overlay calls kept by partners, and the requests the
 * server saw.
 */
#include "rules/frame/ServerLogin.h"

#include <gtest/gtest.h>

#include "game/frame/account/CirrelAuthManager.h"
#include "server/Operator.h"
#include "tests/game/frame/AccountFixture.h"

namespace ostras {
namespace {

using ServerLogin = AccountFixture;

// The takeover takes two logins: an unforced one that is told of the conflict, then a forced one
// after the countdown. With the guest's first sign-in that makes three, so logins[1] is the
// unforced one and logins[2] the forced one.
TEST_F(ServerLogin, AnotherDevicesSessionIsTakenOverWithTheForcedLoginsToken) {
    Launch();
    SignInGuest();
    const std::string heroName = auth->ServerHeroName();
    // A success left over from the sign-in would end the wait below before the new login had run.
    heard.clear();
    partners->overlay.clear();
    // The two answers are used in the order they are queued. The conflict reply carries a token
    // and a name of its own, and neither may be kept: the token has to come from the forced
    // login's reply.
    server.Answer("/auth/login", 200, R"({"deviceConflict":true,"sessionToken":"not-this-one","heroName":"Other"})");
    server.Answer("/auth/login", 200, R"({"uid":"P77","sessionToken":"taken-over"})");

    auth->LoginAnonymous();
    const double took = PlayUntil([this] { return Heard("success"); });
    ASSERT_TRUE(Heard("success"));
    EXPECT_GE(took, CirrelAuthManager::DEVICE_TAKEOVER_WAIT);

    std::vector<LocalServer::Seen> logins = server.RequestsTo("/auth/login");
    ASSERT_EQ(logins.size(), 3u);
    EXPECT_FALSE(json::Read<DeviceLoginRequest>(logins[1].body)->force);
    EXPECT_TRUE(json::Read<DeviceLoginRequest>(logins[2].body)->force);
    EXPECT_EQ(auth->SessionToken(), "taken-over");
    EXPECT_EQ(auth->ServerUID(), "P77");
    EXPECT_EQ(auth->ServerHeroName(), heroName) << "a reply without a name keeps the one before";

    // The overlay must show ten countdown lines, from 10s down to 1s, and then the four steps of
    // an ordinary login, fourteen calls in all and nothing between them.
    std::vector<std::string> countdown;
    for (int second = 10; second >= 1; --second)
        countdown.push_back(fmt::format("Show Signing out the other device… {}s", second));
    countdown.insert(countdown.end(), {"Show Syncing data...", "0.20 Syncing time...", "0.50 Loading save data...",
                                       "0.90 Preparing game..."});
    EXPECT_EQ(partners->overlay, countdown);
}

TEST_F(ServerLogin, AnotherDeviceThatHoldsTheAccountIsSignedOutOfIt) {
    Launch();
    SignInGuest();
    // This login goes straight to the server with the same player's token but another device id,
    // so auth hears nothing of it and still holds the session token from before.
    const std::string theirs = R"({"deviceId":"another-device","force":true,"appVersion":"1.0.0"})";
    ASSERT_EQ(server.Call("POST", "/auth/login", theirs, auth->IdToken()).status, 200);
    const std::string stale = auth->SessionToken();
    heard.clear();

    auth->LoginAnonymous();
    PlayUntil([this] { return Heard("success"); });
    ASSERT_TRUE(Heard("success"));
    std::vector<LocalServer::Seen> logins = server.RequestsTo("/auth/login");
    // The sign-in, the login that meets the conflict and the forced one make three. The direct
    // call made above is not among the requests counted here.
    ASSERT_EQ(logins.size(), 3u) << "the login, then the takeover";
    EXPECT_TRUE(json::Read<DeviceLoginRequest>(logins[2].body)->force);
    EXPECT_NE(auth->SessionToken(), stale);
    server::Response upload =
        server.Call("POST", "/player/save", FakePartners::UploadBody(R"({"gold":1})"), auth->IdToken());
    EXPECT_EQ(upload.status, 200) << "this device holds the session again: " << upload.body;
}

// The cases share one server and run in order, and some of them undo the one before: the second
// ends the maintenance of the first, and the third lifts the minimum version set by the second.
// Moving or removing a case can therefore change what the next one meets.
TEST_F(ServerLogin, EveryLoginThatDoesNotReachTheGameHidesTheOverlay) {
    const std::string connection = std::string("failed: ") + CirrelAuthManager::CONNECTION_ERROR;
    struct Case {
        const char* what;
        std::function<void(LocalServer&)> prepare;
        std::string heard;
    };
    // The returned function copies its arguments, so it can be run later from the table; the
    // pointers it copies lead to string literals, which stay valid.
    auto answer = [](const char* path, int status, const char* body) {
        return [=](LocalServer& server) { server.Answer(path, status, body); };
    };
    const Case cases[] = {
        {"maintenance", [](LocalServer& server) { ASSERT_TRUE(server.Operator().Maintenance(true, "Back soon")); },
         "gate: Back soon"},
        {"a version too old",
         [](LocalServer& server) {
             ASSERT_TRUE(server.Operator().Maintenance(false));
             ASSERT_TRUE(server.Operator().MinVersion("9.0"));
         },
         "gate: A new version is required to continue."},
        {"an unreadable login reply",
         [&answer](LocalServer& server) {
             ASSERT_TRUE(server.Operator().MinVersion("off"));
             answer("/auth/login", 200, "<html>")(server);
         },
         connection},
        {"a failed takeover",
         [&answer](LocalServer& server) {
             // The first answer reports the conflict and the second fails the forced login, so
             // this case uses two logins where the others use one.
             answer("/auth/login", 200, R"({"deviceConflict":true})")(server);
             answer("/auth/login", 500, "{}")(server);
         },
         connection},
        {"a failed download", answer("/player/load", 500, "{}"), connection},
        {"an unreadable download", answer("/player/load", 200, "[]"), connection},
        {"a save the save system refuses", answer("/player/load", 200, R"({"saveData":"not a record"})"), connection},
    };
    Launch();
    SignInGuest();
    for (const Case& c : cases) {
        heard.clear();
        partners->overlay.clear();
        c.prepare(server);
        auth->LoginAnonymous();
        PlayUntil([this] { return !heard.empty(); });
        // One more second gives a second event time to arrive, which the exact comparison of heard
        // would then catch.
        Play(1);
        EXPECT_EQ(heard, (std::vector<std::string>{c.heard})) << c.what;
        EXPECT_EQ(partners->overlay.empty() ? "" : partners->overlay.back(), "Hide") << c.what;
    }
    // Six cases with one login, one case with two and the first sign-in make 6 + 2 + 1 = 9. A
    // retry in one of the cases would raise the count.
    EXPECT_EQ(server.Count("/auth/login"), 9) << "one a case, two for the takeover, and the first sign-in";
}

TEST_F(ServerLogin, ASupportSessionIsNotReportedAsThePlayer) {
    Launch();
    SignInGuest();
    partners->calls.clear();
    heard.clear();
    // The impersonatedBy field in the reply is what marks the session as a support session; the
    // staff name in the log line comes from it as well.
    server.Answer("/auth/login", 200, R"({"uid":"P9","heroName":"Vel","sessionToken":"s","impersonatedBy":"Maren"})");
    SignInGuest();
    EXPECT_TRUE(auth->IsImpersonating());
    EXPECT_FALSE(logged.Contains("[Attriva] user P9")) << "staff play is not counted as the player's";
    EXPECT_TRUE(logged.Contains("[Auth] SUPPORT SESSION — signed in as Vel (P9) by GM Maren."));
    auth->Logout();
    EXPECT_FALSE(auth->IsImpersonating());
}

} // namespace
} // namespace ostras
