/*
 * Runs a small game in one process for account tests: a stepped clock and an in-process HTTP
 * service go into Services, and the requests end up in the fixture's LocalServer. SetUp installs
 * the services, a test then calls Launch to build the managers, and Step, Play and PlayUntil move
 * clock and engine together so that routines and replies make progress. FakePartners registers
 * itself as three global instances and records what it is told. The account manager's signals land
 * as text in heard, which tests search or compare whole.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/InProcessHttp.h"
#include "engine/services/Services.h"
#include "game/frame/AnalyticsManager.h"
#include "game/frame/GameSettings.h"
#include "game/frame/ServerTimeManager.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/account/LoginPartners.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/SettlementSaves.h"
#include "rules/frame/SaveTransfer.h"
#include "tests/game/frame/LocalServer.h"

namespace ostras {

/// The save system and the loading overlay as the login and the settlement use them, writing down each call. Its
/// uploads are what the save system would send: the record with this session's device and token.
class FakePartners final : public Component, public AccountSaves, public SettlementSaves, public LoginOverlay {
public:
    // Save calls and settlement calls share this list, so a test can check their order against
    // each other. The overlay's calls go to a list of their own, and the two const queries are not
    // recorded.
    std::vector<std::string> calls;
    std::vector<std::string> overlay;
    // Empty until LoadFromServer accepts a save, and empty again after a refused load or
    // DropRecord. While it is empty, PrepareUpload has nothing to send.
    std::optional<std::string> record;
    // This flag and the next are set by a test; the class just reports them through RestoreRunning
    // and UploadInFlight.
    bool restoreRunning = false;
    bool uploadInFlight = false;
    bool settleLock = false;
    /// What LoadFromServer refuses.
    std::string unreadable = "not a record";

    void ClearVerdicts() override { calls.emplace_back("ClearVerdicts"); }
    bool LoadFromServer(const std::string& saveData) override {
        calls.push_back("LoadFromServer " + saveData);
        // The comparison is by exact text. A refusal also clears the record held before, so a
        // later PrepareUpload cannot send the save of an earlier load.
        if (saveData.empty() || saveData == "{}" || saveData == "null" || saveData == unreadable) {
            record.reset();
            return false;
        }
        record = saveData;
        return true;
    }
    void DropRecord() override {
        calls.emplace_back("DropRecord");
        record.reset();
    }

    bool RestoreRunning() const override { return restoreRunning; }
    bool UploadInFlight() const override { return uploadInFlight; }
    void SetSettleLock(bool locked) override {
        settleLock = locked;
        calls.push_back(locked ? "Lock" : "Unlock");
    }
    std::optional<std::string> PrepareUpload() override {
        calls.emplace_back("PrepareUpload");
        if (!record) return std::nullopt;
        return UploadBody(*record);
    }

    static std::string UploadBody(const std::string& record) {
        // The counter belongs to the process, not to a test: ids differ between uploads, but a
        // test cannot count on starting at upload-1.
        static int uploads = 0;
        auto auth = CirrelAuthManager::Instance;
        // The record has to be valid JSON, since the parse result is dereferenced directly. Device
        // and token are read at the moment of the call and are empty strings when no account
        // manager exists.
        return *json::Write(SaveUploadRequest<json::Value>{.saveData = *json::Parse(record),
                                                           .requestId = fmt::format("upload-{}", ++uploads),
                                                           .deviceId = auth ? auth->DeviceId() : "",
                                                           .sessionToken = auth ? auth->SessionToken() : ""});
    }
    void UploadEnded(const HttpReply& reply) override {
        calls.push_back("UploadEnded " + std::to_string(reply.Status()));
    }
    void SaveAndSync() override { calls.emplace_back("SaveAndSync"); }

    void Show(const std::string& status) override { overlay.push_back("Show " + status); }
    void SetProgress(float progress, const std::string& status) override {
        // Two decimals keep the text stable for comparison: SetProgress(0.5f, "Loading") is
        // written as "0.50 Loading".
        overlay.push_back(fmt::format("{:.2f} {}", progress, status));
    }
    void Hide() override { overlay.emplace_back("Hide"); }

private:
    // Claiming the three instances is how code that looks up a save system or overlay reaches this
    // fake.
    void OnCreate() override {
        AccountSaves::Instance = this;
        SettlementSaves::Instance = this;
        LoginOverlay::Instance = this;
    }
};

/// Runs a routine that a test hands it, as a caller's component would.
class Caller final : public Component {
public:
    RoutineHandle Run(Routine routine) { return StartRoutine(std::move(routine)); }
};

/// A game of one holder with the account manager, the game's clock, analytics and the fake save system, against the
/// real local server, on a stepped clock that the engine's frames move on.
class AccountFixture : public testing::Test {
protected:
    // Twenty steps make a second of game time, so timing in these tests is no finer than 0.05 s.
    static constexpr double FRAME = 0.05;

    void SetUp() override { Install(); }
    void TearDown() override { Engine::Shutdown(); }

    void Install() {
        auto clock = std::make_unique<SteppedClock>();
        // The raw pointer has to be taken before the move; afterwards the installed services own
        // the clock, and _clock is good for as long as they do.
        _clock = clock.get();
        Services::Install({.clock = std::move(clock),
                           .http = std::make_unique<InProcessHttp>([this](const HttpRequest& request, HttpReply reply) {
                               // The handler captures the fixture, so the installed service must
                               // not outlive it.
                               server.Handle(request, reply);
                           })});
        // The settings go in before Launch creates the managers, because a manager may read them
        // as soon as it is added, as AnalyticsManager does with its keys.
        GameSettings::Use({.baseAddress = LocalServer::BASE,
                           .androidSdkKey = "attribution-key",
                           .probePassword = "__probe_dummy___"});
    }

    /// The holder, its manager started; with `listen`, the test hears the manager as the login screen would.
    void Launch(bool listen = true) {
        Object& holder = Object::Create("PersistentManagers");
        partners = &holder.Add<FakePartners>();
        holder.Add<ServerTimeManager>();
        holder.Add<AnalyticsManager>().attrivaDebugLogs = true;
        auth = &holder.Add<CirrelAuthManager>();
        caller = &Object::Create("Caller").Add<Caller>();
        // Subscribing comes before the first frame, so signals raised during the two start-up
        // steps are heard too.
        if (listen) Listen();
        Step();
        Step();
    }

    // A prefix tells the signals apart: a login refused with "Account not found" becomes "failed:
    // Account not found", a refused reset "reset: Account not found". The subscriptions capture
    // the fixture.
    void Listen() {
        auth->OnLoginSuccess.SubscribeForever([this] { heard.emplace_back("success"); });
        auth->OnLoginFailed.SubscribeForever([this](const std::string& m) { heard.push_back("failed: " + m); });
        auth->OnSignupFailed.SubscribeForever([this](const std::string& m) { heard.push_back("signup failed: " + m); });
        auth->OnAutoLoginStart.SubscribeForever([this] { heard.emplace_back("auto"); });
        auth->OnLoginProgress.SubscribeForever([this](const std::string& m) { heard.push_back("progress: " + m); });
        auth->OnServerGate.SubscribeForever([this](const ServerGateInfo& g) { heard.push_back("gate: " + g.message); });
        auth->OnResetPasswordSent.SubscribeForever([this] { heard.emplace_back("reset sent"); });
        auth->OnResetPasswordFailed.SubscribeForever([this](const std::string& m) { heard.push_back("reset: " + m); });
    }

    void Step(double seconds = FRAME) {
        // The clock moves first, so code that reads it during the engine's frame already sees the
        // new time.
        _clock->Advance(seconds);
        Engine::Step(seconds);
    }

    /// Plays until `done` holds, for at most `limit` seconds; the seconds it took.
    double PlayUntil(const std::function<bool()>& done, double limit = 120) {
        double played = 0;
        // The condition is asked before the first step: if it holds already, no frame is played
        // and the result is 0. The loop also ends when time runs out, so callers check the
        // condition again afterwards.
        while (!done() && played < limit) {
            Step();
            played += FRAME;
        }
        return played;
    }

    void Play(double seconds) {
        PlayUntil([] { return false; }, seconds);
    }

    // Matches a whole entry, not a part of it: "failed" does not find "failed: Account not found".
    bool Heard(std::string_view what) const { return std::ranges::find(heard, what) != heard.end(); }

    /// A guest, signed in and logged in to the game server.
    void SignInGuest() {
        // Needs a Launch that listens and no earlier "success" in heard, or the wait would end
        // before this login is through.
        auth->LoginAnonymous();
        PlayUntil([this] { return Heard("success"); });
        // A failed ASSERT leaves this helper but not the test that called it, so the test's later
        // lines still run.
        ASSERT_TRUE(Heard("success")) << testing::PrintToString(heard);
    }

    LocalServer server;
    // Launch fills these three pointers. The scene owns the objects, so they are null before
    // Launch and must not be used after the engine shuts down.
    FakePartners* partners = nullptr;
    CirrelAuthManager* auth = nullptr;
    Caller* caller = nullptr;
    std::vector<std::string> heard;
    log::Recording logged;

private:
    SteppedClock* _clock = nullptr;
};

} // namespace ostras
