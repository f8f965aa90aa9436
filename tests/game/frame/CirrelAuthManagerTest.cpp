/*
 * Takes the account manager from sign-in to the login at the game server, a frame at a time, and
 * checks what its listeners heard, which requests went out in which order and what reached the
 * log. The fixture supplies the server, the clock and the list of words heard. Answers come on
 * later frames, so a test starts a sign-in and then plays until the expected word arrives. The
 * tests of the remembered session and the device id shut the engine down and install it again, as
 * if the app had been restarted. The last test needs no engine: it checks how a list of service
 * errors becomes one message.
 */
#include "game/frame/account/CirrelAuthManager.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "game/frame/account/CirrelSessionStore.h"
#include "rules/frame/ServerLogin.h"
#include "tests/game/frame/AccountFixture.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras {
namespace {

namespace fs = std::filesystem;

// The pointer is taken by value, so the coroutine's frame holds its own share of the flag. A
// reference would dangle if the routine resumed after its caller's scope had ended.
Routine EnsureToken(std::shared_ptr<bool> done) {
    co_await CirrelAuthManager::EnsureValidToken();
    *done = true;
}

using SignIn = AccountFixture;

TEST_F(SignIn, AGuestSignsInAndLogsInToTheGameOnLaterFrames) {
    Launch();
    auth->LoginAnonymous();
    EXPECT_FALSE(auth->IsLoggedIn()) << "the answer comes on a later frame";
    PlayUntil([this] { return Heard("success"); });

    EXPECT_EQ(heard, (std::vector<std::string>{"success"}));
    // The whole list is compared, so an extra or repeated request fails here as well as a wrong
    // order. The identity token is fetched and refreshed before the game login, and the save is
    // loaded last.
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/identity/guest", "/identity/refresh", "/auth/login", "/time",
                                                        "/player/load"}));
    EXPECT_TRUE(auth->IsGuest());
    EXPECT_FALSE(auth->HasEmailLinked());
    EXPECT_FALSE(auth->SessionToken().empty());
    EXPECT_FALSE(auth->ServerUID().empty());
    EXPECT_FALSE(auth->ServerHeroName().empty());
    EXPECT_TRUE(ServerTimeManager::Instance->IsSynced());
    EXPECT_TRUE(logged.Contains("[Attriva] user " + auth->ServerUID())) << "analytics is told who plays";
    EXPECT_EQ(partners->calls, (std::vector<std::string>{"ClearVerdicts", "LoadFromServer {}"}));
    EXPECT_EQ(partners->overlay, (std::vector<std::string>{"Show Syncing data...", "0.20 Syncing time...",
                                                           "0.50 Loading save data...", "0.90 Preparing game..."}));
    // The masked field has to be there, so the two checks below cannot pass merely because the
    // login was never logged.
    EXPECT_TRUE(logged.Contains(R"("sessionToken":"***")"));
    EXPECT_FALSE(logged.Contains(auth->SessionToken())) << "no session token reaches the log";
    EXPECT_FALSE(logged.Contains(auth->IdToken()));
}

TEST_F(SignIn, AGuestSigningInAgainIsThatSameGuest) {
    Launch();
    SignInGuest();
    const std::string guest = auth->UserId();
    // Without this the wait below would be met by the "success" of the first sign-in.
    heard.clear();
    auth->LoginAnonymous();
    PlayUntil([this] { return Heard("success"); });
    EXPECT_EQ(auth->UserId(), guest);
    // Two sign-ins but one guest request: the second goes on with the guest already known instead
    // of making another.
    EXPECT_EQ(server.Count("/identity/guest"), 1);
    EXPECT_EQ(server.Count("/auth/login"), 2) << "every sign-in logs in to the game server";
}

TEST_F(SignIn, ARememberedSessionSignsInByItselfOnceTheLoginScreenListens) {
    TemporaryFolder data;
    const fs::path folder = data.Path();
    // Set before the launch, and again after the reinstall below, so that both runs use the same
    // temporary folder.
    CirrelSessionStore::UseFolder(folder);
    Launch();
    SignInGuest();
    const std::string guest = auth->UserId();
    const fs::path file = folder / "account" / "session.json";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);

    Engine::Shutdown();
    Install();
    CirrelSessionStore::UseFolder(folder);
    heard.clear();
    // The server and its list of requests outlive the reinstall. That is why the count is compared
    // with this number and not with zero, and why the guest count below is still 1 for both runs
    // together.
    const int before = static_cast<int>(server.Requests().size());
    Launch(false);
    Play(3);
    EXPECT_TRUE(auth->IsLoggedIn());
    EXPECT_EQ(static_cast<int>(server.Requests().size()), before) << "nobody listens yet, so nothing is sent";

    Listen();
    PlayUntil([this] { return Heard("success"); });
    EXPECT_EQ(heard, (std::vector<std::string>{"auto", "success"}));
    EXPECT_EQ(auth->UserId(), guest);
    EXPECT_EQ(server.Count("/identity/guest"), 1);

    auth->Logout();
    EXPECT_FALSE(fs::exists(file)) << "signing out forgets the session";
}

TEST_F(SignIn, TheDeviceIdIsKeptOnceItIsMade) {
    Services::Preferences().SetString("DeviceId", "kept-device");
    Launch();
    SignInGuest();
    EXPECT_EQ(auth->DeviceId(), "kept-device");
    // The kept id must also be the one sent to the game server, not just the one the manager
    // reports.
    EXPECT_EQ(json::Read<DeviceLoginRequest>(server.RequestsTo("/auth/login").front().body)->deviceId, "kept-device");

    Engine::Shutdown();
    Install();
    Launch();
    EXPECT_EQ(auth->DeviceId(), FixedDevice::ID) << "without one, the device's own";
    // The device's own id is written back, so a later launch finds it in the preferences.
    EXPECT_EQ(Services::Preferences().GetString("DeviceId"), FixedDevice::ID);
}

TEST_F(SignIn, ASilentServerFailsTheSignInAfterSixtySecondsAndItsLateAnswerIsIgnored) {
    Launch();
    server.Hold("/identity/guest");
    auth->LoginAnonymous();
    const double second = PlayUntil([this] { return Heard("progress: Slow connection — still trying (2/3)..."); });
    const double third = PlayUntil([this] { return Heard("progress: Slow connection — still trying (3/3)..."); });
    const std::string failure = std::string("failed: ") + CirrelAuthManager::CONNECTION_ERROR;
    const double failed = PlayUntil([this, &failure] { return Heard(failure); });
    // PlayUntil returns the seconds it played, so the sums are times since the sign-in: the second
    // try at 20, the third at 40 and the failure at 60. The tolerance covers the length of the
    // frames.
    EXPECT_NEAR(second, 20, 0.2);
    EXPECT_NEAR(second + third, 40, 0.2);
    EXPECT_NEAR(second + third + failed, 60, 0.2);

    Play(1);
    server.Release();
    Play(5);
    EXPECT_FALSE(auth->IsLoggedIn()) << "the answer at 61 s is ignored";
    // A refresh is what follows an accepted guest answer, so none shows that the late one was not
    // taken up.
    EXPECT_EQ(server.Count("/identity/refresh"), 0);
    EXPECT_EQ(std::ranges::count(heard, failure), 1);
}

TEST_F(SignIn, ATokenIsTrustedFiftyFiveMinutesAndRenewedInItsLastFive) {
    Launch();
    SignInGuest();
    const std::string first = auth->IdToken();
    // Each call makes a new flag, shared by the routine and the wait, so an earlier call that
    // finished cannot answer for this one.
    auto ensure = [this] {
        auto done = std::make_shared<bool>(false);
        caller->Run(EnsureToken(done));
        PlayUntil([done] { return *done; });
        return *done;
    };
    // After 49 minutes 6 of the 55 are left, so the token stays. The 120 seconds below leave 4,
    // which is under the margin of 5, and it is renewed.
    for (int minute = 0; minute < 49; ++minute) Step(60);
    ASSERT_TRUE(ensure());
    EXPECT_EQ(auth->IdToken(), first);
    // This one refresh belongs to the sign-in itself.
    EXPECT_EQ(server.Count("/identity/refresh"), 1);

    Step(120);
    ASSERT_TRUE(ensure());
    EXPECT_NE(auth->IdToken(), first) << "at 51 minutes less than 5 remain";
    EXPECT_EQ(server.Count("/identity/refresh"), 2);

    auth->Logout();
    auto done = std::make_shared<bool>(false);
    caller->Run(EnsureToken(done));
    // No frame is played after Run, so the routine has to end inside that call, without waiting
    // for the server.
    EXPECT_TRUE(*done) << "signed out, it ends at once";
    EXPECT_EQ(auth->IdToken(), "");
    EXPECT_EQ(server.Count("/identity/refresh"), 2);
}

TEST_F(SignIn, EmailAccountsSignUpAndSignInWithTheServicesErrors) {
    Launch();
    // Five characters, one under the minimum of six.
    auth->SignupWithEmail("hero@ostras.test", "short");
    PlayUntil([this] { return !heard.empty(); });
    EXPECT_EQ(heard.back(), "signup failed: Password too weak (min 6 characters)");

    auth->SignupWithEmail("hero@ostras.test", "secret1");
    PlayUntil([this] { return Heard("success"); });
    EXPECT_EQ(auth->Email(), "hero@ostras.test");
    auth->Logout();

    struct Case {
        const char* email;
        const char* password;
        const char* heard;
    };
    // The cases run on one launch, in order. The one that signs in comes last, so the refusals are
    // met while signed out.
    for (Case c :
         {Case{"hero@ostras.test", "wrong12", "failed: Wrong password"},
          Case{"nobody@ostras.test", "secret1", "failed: Account not found"},
          Case{"", "secret1", "failed: Email and password required"}, Case{"hero@ostras.test", "secret1", "success"}}) {
        heard.clear();
        auth->LoginWithEmail(c.email, c.password);
        PlayUntil([this] { return !heard.empty(); });
        EXPECT_EQ(heard, (std::vector<std::string>{c.heard})) << c.email << " " << c.password;
    }
}

TEST(CirrelErrors, TheFirstOfTheServicesOwnErrorsDecides) {
    using Errors = std::vector<CirrelError>;
    // An error without a kind stands for a failure the service gave no code for; its message is
    // used only when no coded error is in the list.
    const CirrelError platform{.kind = std::nullopt, .message = "Connection reset"};
    EXPECT_EQ(CirrelAuthManager::GetCirrelError({}), "Unknown error");
    EXPECT_EQ(CirrelAuthManager::GetCirrelError(Errors{platform}), "Connection reset");
    EXPECT_EQ(CirrelAuthManager::GetCirrelError(Errors{{.kind = std::nullopt, .message = ""}}), "Unknown error");
    // The uncoded error is passed over although it comes first. Of the two coded ones the earlier
    // decides, so the wrong password goes unmentioned.
    EXPECT_EQ(CirrelAuthManager::GetCirrelError(Errors{
                  platform, {AuthErrorKind::TooManyRequests, "slow down"}, {AuthErrorKind::WrongPassword, "no"}}),
              "Too many attempts. Try later");
    EXPECT_EQ(CirrelAuthManager::GetCirrelError(Errors{{AuthErrorKind::InvalidCredential, "bad"}}),
              "Wrong email or password");
    // A known kind brings its own words, and the message "Timed out" is not shown.
    EXPECT_EQ(CirrelAuthManager::GetCirrelError(Errors{{AuthErrorKind::NetworkRequestFailed, "Timed out"}}),
              "Network error");
}

} // namespace
} // namespace ostras
