/*
 * Follows a closed gate from its cause to the screen that explains it. ServerGateCheck asks the
 * server for its config, or takes a gate left pending by a kick, and raises either "open" or
 * "closed". ServerGatePanel turns a gate into a title, a detail line and the buttons that apply.
 * BanKickHandler listens to the save system, stores the first verdict as the pending gate and
 * loads the login scene after a short pause. The pending gate is static, which is how it gets from
 * one scene to the next. Time passes only through Play, so the waits are exact.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/services/InProcessHttp.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/frame/BanKickHandler.h"
#include "game/frame/GameSettings.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/ServerGateCheck.h"
#include "game/frame/ServerGatePanel.h"
#include "scenes/screens/frame/GateScreen.h"

namespace ostras {
namespace {

constexpr double GATE_FRAME = 1.0 / 60;
// The device reports this version, and the check compares it with the minimum the server demands.
constexpr const char* VERSION = "1.4.2";

/// A game on version 1.4.2 whose server answers "/config" as the test says, or not at all.
class Gate : public testing::Test {
protected:
    void SetUp() override {
        auto clock = std::make_unique<SteppedClock>();
        // The services own the clock after the move below, so the pointer for advancing it is
        // taken first.
        _clock = clock.get();
        Services::Install({.clock = std::move(clock),
                           .http = std::make_unique<InProcessHttp>([this](const HttpRequest& request, HttpReply reply) {
                               asked.push_back(request);
                               // With no config set the reply is never finished, which is how a
                               // test plays a silent server. The request is written down either
                               // way.
                               if (config) reply.Finish(config->first, config->second);
                           }),
                           .device = std::make_unique<FixedDevice>(std::string(FixedDevice::ID), VERSION)});
        GameSettings::Use({.baseAddress = "http://ostras.test"});
    }
    void TearDown() override { Engine::Shutdown(); }

    void Play(double seconds) {
        for (double played = 0; played < seconds; played += GATE_FRAME) {
            // The clock and the engine advance by the same amount, so a wait on real time and one
            // on game time last equally long unless the time scale is changed.
            _clock->Advance(GATE_FRAME);
            Engine::Step(GATE_FRAME);
        }
    }

    /// A gate check on the screen, writing down what it decided.
    ServerGateCheck& MakeCheck() {
        auto& check = Object::Create("Gate check").Add<ServerGateCheck>();
        check.OnGateClosed.SubscribeForever([this](const ServerGateInfo& gate) { closed.push_back(gate); });
        check.OnGateOpen.SubscribeForever([this] { ++opened; });
        return check;
    }

    /// The status and the answer of /config; none for a server that never answers.
    std::optional<std::pair<int, std::string>> config;
    std::vector<HttpRequest> asked;
    std::vector<ServerGateInfo> closed;
    int opened = 0;
    log::Recording logged;

    SteppedClock& Clock() { return *_clock; }

private:
    SteppedClock* _clock = nullptr;
};

TEST(ServerGateCheck, ComparesDottedVersionsByNumber) {
    struct Case {
        const char* version;
        const char* minimum;
        bool older;
    };
    // Segments are compared as numbers from the left: 1.2.9 is older than 1.10 because 2 is less
    // than 10, though as text it would sort after it. A missing segment counts as 0, so 1.2 equals
    // 1.2.0. One that is no number is 0 as well, so 2b.5 begins with 0 and is older than 1.0. An
    // empty version on either side is never older.
    for (auto [version, minimum, older] : {Case{"1.2.9", "1.10", true},
                                           {"2.0", "1.99.99", false},
                                           {"1.2", "1.2.0", false},
                                           {"", "1.0", false},
                                           {"1.0", "", false},
                                           {"1.b", "1.1", true},
                                           {"2b.5", "1.0", true},
                                           {"1.4.2", "1.4.2", false}})
        EXPECT_EQ(ServerGateCheck::IsOlder(version, minimum), older) << version << " against " << minimum;
    EXPECT_EQ(ServerGateCheck::SegmentAt("3.2b.7", 0), 3);
    EXPECT_EQ(ServerGateCheck::SegmentAt("3.2b.7", 1), 0) << "a segment that is no number";
    EXPECT_EQ(ServerGateCheck::SegmentAt("3.2b.7", 3), 0) << "a segment that is not there";
}

TEST_F(Gate, TheConfigDecidesWhetherTheWayIsOpenAndMaintenanceComesFirst) {
    struct Case {
        const char* what;
        int status;
        const char* body;
        /// "open", or the gate's status, message and the field that matters.
        const char* expected;
    };
    // Maintenance wins over an update when both are switched on. A server error or an unreadable
    // answer leaves the way open, even when the body of the error speaks of maintenance, so a
    // broken config does not lock players out.
    for (auto [what, status, body, expected] : {
             Case{"maintenance over an update", 200,
                  R"({"maintenance":{"enabled":true,"message":"Back at dawn","endsAt":"2026-03-02T14:00:00Z"},)"
                  R"("forceUpdate":{"enabled":true,"minVersion":"9.0"}})",
                  "maintenance|Back at dawn|2026-03-02T14:00:00Z"},
             {"maintenance without a message", 200, R"({"maintenance":{"enabled":true}})",
              "maintenance|The server is temporarily unavailable.|"},
             {"an older version", 200,
              R"({"forceUpdate":{"enabled":true,"minVersion":"1.10","storeUrlAndroid":"https://store.test/o"}})",
              "update_required|A new version is required to continue.|1.10 over 1.4.2 at https://store.test/o"},
             {"the version asked for", 200, R"({"forceUpdate":{"enabled":true,"minVersion":"1.4.2"}})", "open"},
             {"an update switched off", 200, R"({"forceUpdate":{"enabled":false,"minVersion":"9.0"}})", "open"},
             {"no blocks", 200, "{}", "open"},
             {"a server error", 500, R"({"maintenance":{"enabled":true}})", "open"},
             {"nonsense", 200, "<html>", "open"},
         }) {
        config = {status, body};
        // The checks write to lists of the fixture, so each case has to start with them empty.
        closed.clear();
        opened = 0;
        ServerGateCheck& check = MakeCheck();
        check.Check();
        Play(0.1);
        // Stands unless a gate was closed; the count below makes sure that "open" was really
        // raised and is not just this starting value.
        std::string decided = "open";
        if (!closed.empty()) {
            const ServerGateInfo& gate = closed.front();
            // The last part depends on the kind of gate: for an update the versions and the store
            // page, otherwise the time it ends.
            decided = gate.status + "|" + gate.message + "|" +
                      (gate.IsUpdateRequired()
                           ? gate.minVersion + " over " + gate.currentVersion + " at " + gate.storeUrlAndroid
                           : gate.endsAt);
            ASSERT_TRUE(check.LastGate()) << what;
            EXPECT_EQ(check.LastGate()->status, gate.status) << what;
        }
        EXPECT_EQ(decided, expected) << what;
        // Exactly one of the two events, once. Both, neither or a repeat would make the sum differ
        // from 1.
        EXPECT_EQ(static_cast<int>(closed.size()) + opened, 1) << what << ": one answer";
        // Takes this check out of the scene before the next case makes its own.
        Destroy(check.Owner());
    }
    EXPECT_TRUE(logged.Contains("[Gate] Config check failed (HTTP 500) — continuing"));
    EXPECT_TRUE(logged.Contains("[Gate] Could not parse /config: "));
}

TEST_F(Gate, ASilentServerLetsThePlayerThroughAfterEightSecondsUnasked) {
    MakeCheck().Check();
    // Half a second short of the limit of 8. The second played below goes past it to 8.5, and the
    // way opens without an answer.
    Play(7.5);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].url, "http://ostras.test/config");
    EXPECT_EQ(asked[0].method, HttpMethod::Get);
    EXPECT_EQ(asked[0].timeoutSeconds, 8.0);
    // The config is asked for before anyone has signed in, so no token goes with it.
    for (const auto& [name, value] : asked[0].headers) EXPECT_NE(name, "Authorization");
    EXPECT_EQ(opened, 0);
    Play(1.0);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(closed.empty());
}

TEST_F(Gate, AGateLeftByAKickShowsOnceWithoutAskingTheServer) {
    // The server would report maintenance if asked, so a request made by mistake would show up as
    // a second closed gate.
    config = {200, R"({"maintenance":{"enabled":true}})"};
    // Left before the check exists, as a kick leaves it in the scene before.
    ServerGateCheck::SetPendingGate({.status = ServerGateInfo::BANNED, .message = "Suspended", .reason = "Spam"});
    ServerGateCheck& check = MakeCheck();
    Play(0.1);
    ASSERT_EQ(closed.size(), 1u) << "shown by the check itself, with no login manager to start it";
    EXPECT_EQ(closed[0].reason, "Spam");
    EXPECT_TRUE(asked.empty()) << "no /config on this visit";
    // Showing the gate uses it up, so it does not come back on the next visit.
    EXPECT_FALSE(ServerGateCheck::PendingGate());

    // The pending gate is gone by now, so the check itself has to remember that it showed one.
    // Otherwise this call would ask the server and put maintenance over the ban.
    check.Check();
    Play(0.1);
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(asked.empty()) << "this screen shows nothing more";

    // The next visit of the login scene asks again.
    MakeCheck().Check();
    Play(0.1);
    EXPECT_EQ(asked.size(), 1u);
    // The ban from the first visit and the maintenance from this one.
    EXPECT_EQ(closed.size(), 2u);
}

/// The real gate screen.
class GateScreen : public Gate {
protected:
    void SetUp() override {
        // Comes first because it installs the services and the device version that the panel's
        // detail line falls back on.
        Gate::SetUp();
        Ui::Launch({});
        panel = &screens::BuildGateScreen();
        // The support button shows only when there is a page to open; one test clears this to see
        // it go.
        panel->supportUrl = "https://ostras.test/support";
    }

    /// The buttons that show, by their words.
    std::string Buttons() const {
        std::string shown;
        // The order of this list is the order of the words in the result, which the expected
        // strings have to follow.
        for (const Ref<Button>& button : {panel->updateButton, panel->switchAccountButton, panel->supportButton,
                                          panel->backButton, panel->retryButton})
            if (button->Owner().ActiveSelf()) shown += (shown.empty() ? "" : ", ") + button->Owner().name;
        return shown;
    }

    ServerGatePanel* panel = nullptr;
};

TEST_F(GateScreen, EachGateHasItsTitleAndOnlyTheWaysOutItAllows) {
    struct Case {
        ServerGateInfo gate;
        const char* title;
        const char* buttons;
    };
    // An update without a store page offers no button, since there would be nothing to open. An
    // unknown status such as "festival" borrows the maintenance title and keeps its own message,
    // but offers no retry.
    const std::vector<Case> cases{
        {{.status = "maintenance", .message = "Back soon"}, "Under maintenance", "Try again"},
        {{.status = "update_required", .message = "Update", .storeUrlAndroid = "https://store.test/o"},
         "Update required",
         "Update now"},
        {{.status = "update_required", .message = "Update"}, "Update required", ""},
        {{.status = "banned", .message = "Suspended", .reason = "Spam"},
         "Account suspended",
         "Switch account, Contact support"},
        {{.status = "connection_lost", .message = "Connection lost"},
         "Connection lost",
         "Switch account, Back to sign-in"},
        {{.status = "device_conflict", .message = "Signed in elsewhere"}, "Another device took over", "Switch account"},
        {{.status = "integrity", .message = "Data mismatch"}, "Data mismatch", "Switch account"},
        {{.status = "festival", .message = "Closed for the festival"}, "Under maintenance", ""},
    };
    // The panel is not hidden between cases, so each Show must also switch off the buttons that
    // the gate before it had on.
    for (const Case& c : cases) {
        panel->Show(c.gate);
        EXPECT_TRUE(panel->IsShowing()) << c.gate.status;
        EXPECT_EQ(panel->titleText->Get(), c.title) << c.gate.status;
        EXPECT_EQ(panel->messageText->Get(), c.gate.message) << c.gate.status;
        EXPECT_EQ(Buttons(), c.buttons) << c.gate.status;
    }

    panel->supportUrl.clear();
    // The suspended account again, the case that offered support above.
    panel->Show(cases[3].gate);
    EXPECT_EQ(Buttons(), "Switch account") << "no support page, no support button";

    // The panel has to be down first, or it would still be showing the gate before.
    panel->Hide();
    panel->Show({.message = "No status"});
    EXPECT_FALSE(panel->IsShowing()) << "a gate without a status is no gate";
}

TEST_F(GateScreen, TheDetailSaysWhenOnTheDevicesClockAndWhichVersion) {
    struct Case {
        ServerGateInfo gate;
        int offsetMinutes;
        const char* detail;
    };
    // The variants below each change one field of this ban, so a difference in the detail comes
    // from that field.
    const ServerGateInfo ban{.status = "banned", .reason = "Spam", .until = "2026-03-03T14:05:00Z"};
    ServerGateInfo permanent = ban;
    permanent.permanent = true;
    ServerGateInfo unexplained = ban;
    unexplained.reason.clear();
    ServerGateInfo unreadable = ban;
    unreadable.until = "tomorrow";
    // The end is given in UTC and shifted by the offset: 14:05 and 90 minutes make 15:35, while 15
    // hours back make 23:05 on the day before. A permanent ban leaves the end out, and so does a
    // time that cannot be read. Without a current version in the gate the device's 1.4.2 is named.
    // A lost connection shows its reason and ignores the time.
    const std::vector<Case> cases{
        {ban, 0, "Spam  ·  Ends 14:05, 3 Mar"},
        {ban, 90, "Spam  ·  Ends 15:35, 3 Mar"},
        {ban, -15 * 60, "Spam  ·  Ends 23:05, 2 Mar"},
        {permanent, 0, "Spam"},
        {unexplained, 0, "Ends 14:05, 3 Mar"},
        {unreadable, 0, "Spam"},
        {{.status = "update_required", .minVersion = "1.5"}, 0, "Your version 1.4.2  ·  required 1.5"},
        {{.status = "update_required", .minVersion = "1.5", .currentVersion = "1.3"},
         0,
         "Your version 1.3  ·  required 1.5"},
        {{.status = "maintenance", .endsAt = "2026-03-02T18:30:00Z"}, 60, "Expected back around 19:30, 2 Mar"},
        {{.status = "maintenance", .endsAt = "soon"}, 0, ""},
        {{.status = "connection_lost", .reason = "Could not reach the server.", .until = "2026-03-03T14:05:00Z"},
         0,
         "Could not reach the server."},
    };
    // BuildDetail takes the offset as an argument, so the zones can be tried without touching the
    // clock.
    for (const Case& c : cases)
        EXPECT_EQ(ServerGatePanel::BuildDetail(c.gate, c.gate.IsUpdateRequired(), c.offsetMinutes), c.detail)
            << c.gate.status << " " << c.gate.until << c.gate.endsAt << " at " << c.offsetMinutes;

    // Shown, in the zone of the device's clock.
    Clock().SetUtcOffsetMinutes(90);
    panel->Show(ban);
    EXPECT_EQ(panel->detailText->Get(), "Spam  ·  Ends 15:35, 3 Mar");
}

TEST_F(GateScreen, SwitchingAccountOrGoingBackTakesTheGateDownAndSaysSo) {
    int switched = 0, back = 0;
    panel->OnSwitchAccount.SubscribeForever([&switched] { ++switched; });
    panel->OnBackToLogin.SubscribeForever([&back] { ++back; });
    // Left pending on purpose, to see that switching the account clears it. Otherwise the next
    // login scene would show the conflict again.
    ServerGateCheck::SetPendingGate({.status = "device_conflict"});

    panel->Show({.status = "device_conflict", .message = "Signed in elsewhere"});
    Play(0.1);
    panel->switchAccountButton->Click();
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_EQ(switched, 1);
    EXPECT_FALSE(ServerGateCheck::PendingGate());

    panel->Show({.status = "connection_lost", .message = "Connection lost"});
    Play(0.1);
    panel->backButton->Click();
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_EQ(back, 1);
    // Going back raises its own event only; the count is still the one from the first button.
    EXPECT_EQ(switched, 1);
}

TEST_F(GateScreen, TryingAgainAsksOnceAndWaitsForTheAnswer) {
    // Hides the fixture's list of requests of the same name: here it counts taps that got through.
    int asked = 0;
    panel->OnRetry.SubscribeForever([&asked] { ++asked; });
    panel->Show({.status = "maintenance", .message = "Back soon"});
    Play(0.1);
    panel->retryButton->Click();
    // The first tap blocks the button until the panel is shown again, so this one raises nothing.
    panel->retryButton->Click();
    EXPECT_EQ(asked, 1) << "the second tap comes while the server is being asked";
    EXPECT_TRUE(panel->IsShowing()) << "the notice stays until the answer";

    // Still closed: the notice again, and the button with it.
    panel->Show({.status = "maintenance", .message = "Back at dawn"});
    EXPECT_EQ(panel->messageText->Get(), "Back at dawn");
    panel->retryButton->Click();
    // Showing the notice again releases the button, so a new tap counts.
    EXPECT_EQ(asked, 2);
}

TEST_F(GateScreen, TheUpdateButtonOpensTheStorePage) {
    panel->Show({.status = "update_required", .storeUrlAndroid = "https://store.test/ostras"});
    Play(0.1);
    panel->updateButton->Click();
    // Casting to a reference throws if the device is not the fixed one installed by SetUp, so a
    // wrong setup fails here instead of reading something else.
    EXPECT_EQ(dynamic_cast<FixedDevice&>(Services::Device()).Opened(),
              std::vector<std::string>{"https://store.test/ostras"});
}

TEST_F(Gate, TheFirstVerdictKicksToTheLoginSceneAfterAPauseAndLeavesItsGate) {
    World::RegisterScene("LoginScene", [] { Object::Create("Login"); });
    Object& holder = Object::Create("PersistentManagers");
    // The save system must outlive the change to the login scene. The handler is not under the
    // holder, so it is used below only before that scene loads.
    World::KeepAcrossLoads(holder);
    SaveSystem& saves = Object::Create("SaveSystem", &holder).Add<SaveSystem>();
    BanKickHandler& kicker = Object::Create("Kicker").Add<BanKickHandler>();
    Play(0.1);
    // Stops game time. A pause counted in game time would never end, and the login scene would not
    // come.
    Time::SetScale(0.0f);

    // Two verdicts in one frame, as when a takeover also breaks the connection. The first is kept,
    // since it names the cause.
    saves.OnDeviceTakeover.Raise();
    saves.OnConnectionLost.Raise();
    ASSERT_TRUE(ServerGateCheck::PendingGate());
    EXPECT_EQ(ServerGateCheck::PendingGate()->status, ServerGateInfo::DEVICE_CONFLICT);
    EXPECT_EQ(ServerGateCheck::PendingGate()->message, "Signed in elsewhere");
    EXPECT_TRUE(kicker.IsKicking());

    Play(0.4);
    EXPECT_NE(World::CurrentScene(), "LoginScene") << "the pause runs on real time, with the game stopped";
    // Together with the 0.4 seconds above this makes 0.6, so the pause must end between the two.
    Play(0.2);
    EXPECT_EQ(World::CurrentScene(), "LoginScene");
    // The scale is global and would otherwise stay at 0, leaving the login scene frozen.
    EXPECT_EQ(Time::Scale(), 1.0f);
    // The login scene of this test has no gate check, so the gate is still there to be read after
    // the load.
    EXPECT_EQ(ServerGateCheck::PendingGate()->status, ServerGateInfo::DEVICE_CONFLICT) << "the second was dropped";
    EXPECT_EQ(logged.Count("[BanKick]"), 1);
}

TEST_F(Gate, AKickThatTheGameClosesDuringNeitherSignsOutNorReturnsToTheLoginScene) {
    World::RegisterScene("LoginScene", [] { Object::Create("Login"); });
    Object& holder = Object::Create("PersistentManagers");
    World::KeepAcrossLoads(holder);
    SaveSystem& saves = Object::Create("SaveSystem", &holder).Add<SaveSystem>();
    BanKickHandler& kicker = Object::Create("Kicker").Add<BanKickHandler>();
    Play(0.1);

    saves.OnAccountBanned.Raise({.status = ServerGateInfo::BANNED, .reason = "Spam"});
    ASSERT_TRUE(kicker.IsKicking());
    // Comes during the pause, when the kick has begun but the scene is not loaded yet.
    Engine::Quit();
    // Longer than the pause, which the test above found to be under 0.6 seconds, so a load that
    // was still going to happen would have happened.
    Play(1.0);
    EXPECT_NE(World::CurrentScene(), "LoginScene") << "a scene loaded while the game closes is never seen";
}

TEST_F(Gate, ARefusedRecordWithoutAGateOfItsOwnStillExplainsItself) {
    Object& holder = Object::Create("PersistentManagers");
    SaveSystem& saves = Object::Create("SaveSystem", &holder).Add<SaveSystem>();
    Object::Create("Kicker").Add<BanKickHandler>();
    Play(0.1);
    // The gate brings a message but no reason. The handler keeps the message and fills in the
    // reason, which the player would otherwise miss.
    saves.OnDataIntegrityBlocked.Raise(ServerGateInfo{.status = ServerGateInfo::INTEGRITY, .message = "Refused"});
    // No frame is played after the event: the gate is stored at once, before the pause and the
    // change of scene.
    ASSERT_TRUE(ServerGateCheck::PendingGate());
    EXPECT_EQ(ServerGateCheck::PendingGate()->message, "Refused");
    EXPECT_EQ(ServerGateCheck::PendingGate()->reason,
              "The game data on this device does not match the server. Your progress since the last successful save "
              "was not kept.");
}

} // namespace
} // namespace ostras
