/*
 * Plays the login flow end to end: the game is launched with its HTTP calls handed to a
 * LocalServer, and buttons are clicked while a stepped clock and the engine advance together.
 * Server-side events come from the server's Operator, and kicks are raised directly on the save
 * system. The tests then look at the scene, the gate, the sign-in state and the number of requests
 * made. A test calls Launch before it plays any frame, and may set the server up first.
 */
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/World.h"
#include "engine/services/InProcessHttp.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "game/frame/AuthPanelUI.h"
#include "game/frame/GameSettings.h"
#include "game/frame/LoadingPanel.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/ServerGatePanel.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/account/CirrelSessionStore.h"
#include "scenes/Game.h"
#include "tests/game/frame/LocalServer.h"

namespace ostras {
namespace {

/// The whole game, launched as the window's main launches it, against the real local server in this process.
class LoginFlow : public testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 30;

    void SetUp() override { Input::SetScreenSize({1280.0f, 720.0f}); }
    // The HTTP handler reaches into this fixture's server, so the engine is shut down here, before
    // the fixture's members are destroyed.
    void TearDown() override { Engine::Shutdown(); }

    void Launch() {
        // The clock is handed over to the services below; the raw pointer is kept so that Step can
        // move it.
        auto clock = std::make_unique<SteppedClock>();
        _clock = clock.get();
        // The share folder is found from the running binary, two levels up: a test at /x/bin/test
        // uses /x/share. A launch that is refused returns its reason, otherwise nothing.
        const std::optional<std::string> refused = LaunchGame(
            {.share = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "share",
             .services = {.clock = std::move(clock),
                          .http = std::make_unique<InProcessHttp>([this](const HttpRequest& request, HttpReply reply) {
                              server.Handle(request, reply);
                          })}});
        ASSERT_FALSE(refused) << *refused;
        // Set before the first frame is stepped, so that the boot's requests go to the local
        // server.
        GameSettings::Use({.baseAddress = LocalServer::BASE, .probePassword = "__probe_dummy___"});
        ASSERT_TRUE(PlayUntil([] { return World::CurrentScene() == "LoginScene"; }, 1)) << "the boot goes on by itself";
        // Leaves the login scene a few frames to start and to hear from the server, so a closed
        // server's gate is already up when Launch returns.
        Play(0.2);
    }

    void Step() {
        // The clock moves first, so code that reads it during the frame sees the same time as the
        // engine's step.
        _clock->Advance(FRAME);
        Engine::Step(FRAME);
    }
    // Keeps the same pace as Step but runs just the engine's routines, for the time after
    // quitting.
    void StepRoutines() {
        _clock->Advance(FRAME);
        Engine::StepRoutines(FRAME);
    }
    // The condition is tested before each frame, so one that already holds costs none, and once
    // more at the end, so one met by the last frame still counts. The limit is in played seconds,
    // not real ones: 1 allows about 30 frames.
    bool PlayUntil(const std::function<bool()>& done, double limit = 30) {
        for (double played = 0; !done() && played < limit; played += FRAME) Step();
        return done();
    }
    void Play(double seconds) {
        PlayUntil([] { return false; }, seconds);
    }

    // Looked up on each call and not cached, because the tests leave the login scene and come back
    // to it. These accessors dereference without a check, so the object must exist at that moment.
    static AuthPanelUI& Screen() { return *World::FindFirst<AuthPanelUI>(); }
    static ServerGatePanel& Gate() { return *World::FindFirst<ServerGatePanel>(true); }
    static CirrelAuthManager& Auth() { return *CirrelAuthManager::Instance; }
    static SaveSystem& Saves() { return *SaveSystem::Instance; }

    /// Play now, and on to the map.
    void PlayNow() {
        Screen().playNowButton->Click();
        // A failed sign-in would leave the game in the login scene, so the message carries the
        // error shown there.
        ASSERT_TRUE(PlayUntil([] { return World::CurrentScene() == "PlayScene"; }))
            << "still on " << World::CurrentScene() << ": " << Screen().loginErrorText->Get();
        ASSERT_TRUE(PlayUntil([] { return !LoadingPanel::Instance->IsActive(); }, 2)) << "the map takes it down";
    }

    LocalServer server;
    log::Recording logged;

private:
    // Null until Launch, so no frame can be stepped before it.
    SteppedClock* _clock = nullptr;
};

TEST_F(LoginFlow, AGuestPlaysAtOnceAndATakeoverSendsThemBackSignedOutWithNothingOfTheAccountKept) {
    // An ASSERT inside Launch ends just Launch; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(Launch());
    PlayNow();
    ASSERT_TRUE(Saves().HasSave()) << "a new player gets a record";
    EXPECT_EQ(Saves().CurrentData()->heroName, Auth().ServerHeroName());
    EXPECT_GE(server.Count("/player/save"), 1) << "and it is uploaded";

    // Counted before the kick, since the game has already asked for the configuration during its
    // boot.
    const int asked = server.Count("/config");
    // Raising the event stands in for a second device, so what is tested is the game's reaction
    // and not how a takeover is detected.
    Saves().OnDeviceTakeover.Raise();
    ASSERT_TRUE(PlayUntil([] { return World::CurrentScene() == "LoginScene"; }, 2));
    Play(0.2);
    ASSERT_TRUE(Gate().IsShowing());
    EXPECT_EQ(Gate().titleText->Get(), "Another device took over");
    EXPECT_EQ(Gate().messageText->Get(), "Signed in elsewhere");
    EXPECT_FALSE(Auth().IsLoggedIn());
    EXPECT_FALSE(Saves().HasSave()) << "the next account must not inherit the record";
    EXPECT_EQ(server.Count("/config"), asked) << "the gate came from the kick, not from the server";

    // Switching accounts needs no request: the gate closes on the click and the form can be used
    // at once.
    Gate().switchAccountButton->Click();
    EXPECT_FALSE(Gate().IsShowing());
    EXPECT_TRUE(Screen().loginPanel->ActiveSelf());
    EXPECT_TRUE(Screen().playNowButton->IsInteractable());
}

TEST_F(LoginFlow, ALostConnectionLeavesTheGuestSignedInToPlayOnFromTheLoginForm) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    PlayNow();
    // A copy of the id, to compare with after the second sign-in.
    const std::string guest = Auth().UserId();

    Saves().OnConnectionLost.Raise();
    ASSERT_TRUE(PlayUntil([] { return World::CurrentScene() == "LoginScene"; }, 2));
    Play(0.2);
    ASSERT_TRUE(Gate().IsShowing());
    EXPECT_EQ(Gate().titleText->Get(), "Connection lost");
    // Unlike a takeover, a lost connection does not sign the player out, which is why the same
    // guest can go on.
    EXPECT_TRUE(Auth().IsLoggedIn());

    Gate().backButton->Click();
    EXPECT_FALSE(Gate().IsShowing());
    EXPECT_TRUE(Screen().loginPanel->ActiveSelf());
    PlayNow();
    EXPECT_EQ(Auth().UserId(), guest) << "the same guest plays on";
    EXPECT_TRUE(Saves().HasSave());
}

TEST_F(LoginFlow, ABanHeardOnTheUploadAtQuittingIsLeftForTheNextSignInToShow) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    PlayNow();
    // Written on the server's side alone; the game learns of it from the answer to its next
    // upload.
    ASSERT_TRUE(server.Operator().Ban(Auth().ServerUID(), "Gold duplication"));

    // As the window closes: the components are told, then routines and replies have their grace.
    Engine::Quit();
    // Five seconds of routines let the upload begun at quitting go out and its refusal come back.
    for (double played = 0; played < 5; played += FRAME) StepRoutines();
    ASSERT_TRUE(logged.Contains("[Save] Rejected 403 — account is banned. Reason: Gold duplication"));
    EXPECT_TRUE(Auth().IsLoggedIn()) << "signed out, the next launch would open on the plain login form";
    EXPECT_TRUE(CirrelSessionStore::Read()) << "the next launch signs in by itself, and meets the ban at the login";
    // A ban heard this late must not start a return to the login scene either.
    EXPECT_NE(World::CurrentScene(), "LoginScene");
}

TEST_F(LoginFlow, AClosedServerShowsItsGateOverTheLoginForm) {
    // Closed before the launch, so the boot's first question already gets the notice.
    ASSERT_TRUE(server.Operator().Maintenance(true, "Back at dawn", "2026-03-02T14:00:00Z"));
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(Gate().IsShowing());
    EXPECT_EQ(Gate().titleText->Get(), "Under maintenance");
    EXPECT_EQ(Gate().messageText->Get(), "Back at dawn");
    // Nobody is signed in yet at this point, in contrast to the gate after a takeover, where the
    // test clicks this button.
    EXPECT_FALSE(Gate().switchAccountButton->Owner().ActiveSelf());

    // Still closed when asked again, with its new word.
    ASSERT_TRUE(server.Operator().Maintenance(true, "Back at noon"));
    const int asked = server.Count("/config");
    Gate().retryButton->Click();
    // The button is disabled while the question is out, so its coming back marks the answer. This
    // relies on the click disabling it at once; otherwise the wait would end before any frame was
    // played.
    ASSERT_TRUE(PlayUntil([] { return Gate().retryButton->IsInteractable(); }, 2));
    EXPECT_EQ(server.Count("/config"), asked + 1);
    ASSERT_TRUE(Gate().IsShowing());
    EXPECT_EQ(Gate().messageText->Get(), "Back at noon");

    // Open: the notice goes, and the form is there to sign in with.
    ASSERT_TRUE(server.Operator().Maintenance(false));
    Gate().retryButton->Click();
    ASSERT_TRUE(PlayUntil([] { return !Gate().IsShowing(); }, 2));
    EXPECT_TRUE(Screen().loginPanel->ActiveSelf());
    // A full sign-in shows that the form left behind by the gate really works.
    PlayNow();
}

TEST_F(LoginFlow, ASignInStoppedByMaintenanceGoesOnOnceTheServerIsOpen) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    // Closed after the launch, so the boot saw an open server and the notice is first met in the
    // middle of signing in.
    ASSERT_TRUE(server.Operator().Maintenance(true, "Back at dawn"));
    Screen().playNowButton->Click();
    ASSERT_TRUE(PlayUntil([] { return Gate().IsShowing(); }, 5)) << "the server login met the maintenance";
    EXPECT_EQ(Gate().titleText->Get(), "Under maintenance");
    // The account's own sign-in succeeded and just the game server's login was refused, so there
    // is something to go on from.
    ASSERT_TRUE(Auth().IsLoggedIn());

    Gate().retryButton->Click();
    ASSERT_TRUE(PlayUntil([] { return Gate().retryButton->IsInteractable(); }, 2));
    EXPECT_TRUE(Gate().IsShowing()) << "still closed";
    // The one login is the attempt that met the maintenance; retrying does not add another.
    EXPECT_EQ(server.Count("/auth/login"), 1) << "no login while the server says it is closed";

    ASSERT_TRUE(server.Operator().Maintenance(false));
    // Play now is not clicked again: the retry by itself takes up the interrupted sign-in and
    // carries it on to the map.
    Gate().retryButton->Click();
    ASSERT_TRUE(PlayUntil([] { return World::CurrentScene() == "PlayScene"; }))
        << "still on " << World::CurrentScene() << ": " << Screen().loginErrorText->Get();
    EXPECT_TRUE(Saves().HasSave());
}

} // namespace
} // namespace ostras
