/*
 * Drives the save system frame by frame against a local server and checks when a record is
 * uploaded, what the upload contains, and how refusals, timeouts, quitting, sign-out and
 * settlements change that. The fixture subscribes to the five events, gathers them in one Verdicts
 * value and signs in a new guest, so a test body starts with a clean record and one upload already
 * counted. Most tests therefore compare with a count taken beforehand. Time moves through Play, or
 * through Engine::StepRoutines once the game is quitting, and a held request stays unanswered
 * until the server releases it.
 */
#include "game/frame/SaveSystem.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "base/Guid.h"
#include "base/Json.h"
#include "engine/scene/World.h"
#include "game/frame/SavedHero.h"
#include "game/frame/net/Settlement.h"
#include "rules/frame/Bodies.h"
#include "rules/frame/HeroName.h"
#include "rules/frame/ServerLogin.h"
#include "tests/game/frame/AccountFixture.h"

namespace ostras {
namespace {

/// What the five verdicts raised.
struct Verdicts {
    int takeovers = 0, bans = 0, outdated = 0, refused = 0, connectionLost = 0;
    // The gate of the latest ban, outdated or integrity event. A takeover and a lost connection
    // pass no gate, so they leave this as it was.
    ServerGateInfo gate;

    // Read beside a single counter: when that counter and the total are both 1, no other event
    // came with it.
    int Total() const { return takeovers + bans + outdated + refused + connectionLost; }
};

/// The real save system on the holder beside the account manager, against the real local server, with a guest
/// signed in for whom the login found no record, so that one was made and uploaded. The game runs at 60 frames a
/// second.
class SaveSystemTest : public AccountFixture {
protected:
    // Play(SAVE_FRAME) is a single step, which is enough for a requested upload to go out and, if
    // the server does not hold it, for the answer to be taken in.
    static constexpr double SAVE_FRAME = 1.0 / 60;

    void SetUp() override {
        Install();
        Object& holder = Object::Create("PersistentManagers");
        World::KeepAcrossLoads(holder);
        auth = &Object::Create("CirrelAuthManager", &holder).Add<CirrelAuthManager>();
        saves = &Object::Create("SaveSystem", &holder).Add<SaveSystem>();
        // These subscriptions are made once, before the first sign-in. The verdict test signs in
        // again on the same save system and keeps counting through them.
        saves->OnDeviceTakeover.SubscribeForever([this] { ++verdicts.takeovers; });
        saves->OnAccountBanned.SubscribeForever([this](const ServerGateInfo& gate) {
            ++verdicts.bans;
            verdicts.gate = gate;
        });
        saves->OnClientOutdated.SubscribeForever([this](const ServerGateInfo& gate) {
            ++verdicts.outdated;
            verdicts.gate = gate;
        });
        saves->OnDataIntegrityBlocked.SubscribeForever([this](const ServerGateInfo& gate) {
            ++verdicts.refused;
            verdicts.gate = gate;
        });
        saves->OnConnectionLost.SubscribeForever([this] { ++verdicts.connectionLost; });
        Listen();
        SignInAsANewGuest();
    }

    /// As the login does for a player the server has no record for.
    void SignInAsANewGuest() {
        heard.clear();
        Play(0.1);
        SignInGuest();
        // The login must have installed no record here; otherwise CreateNewSave would not be the
        // source of the upload that the tests count.
        ASSERT_FALSE(saves->HasSave());
        saves->CreateNewSave();
        Play(SAVE_FRAME);
    }

    // Runs whole frames instead of one long step. The 1e-9 absorbs rounding in the sum, which
    // could otherwise add a frame: Play(0.1) is six steps and Play(SAVE_FRAME) is one.
    void Play(double seconds) {
        for (double played = 0; played < seconds - 1e-9; played += SAVE_FRAME) Step(SAVE_FRAME);
    }

    // Counts the uploads that reached the server, so a held one counts before it is answered.
    int Uploads() const { return server.Count("/player/save"); }

    SaveSystem* saves = nullptr;
    Verdicts verdicts;
};

// Two uploads are compared, the one from SetUp and the one asked for here, because a fresh request
// id can only be seen across two of them.
TEST_F(SaveSystemTest, ARecordGoesUpAsAnObjectWithAFreshIdEveryTimeAndIsWhatTheNextLoginLoads) {
    ASSERT_EQ(Uploads(), 1) << "a new record is uploaded at once";
    saves->CurrentData()->gold = 1234;
    saves->SaveAndSync();
    Play(SAVE_FRAME);
    ASSERT_EQ(Uploads(), 2);
    EXPECT_EQ(logged.Count("[Save] Server sync OK"), 2);

    std::vector<std::string> ids;
    for (const LocalServer::Seen& upload : server.RequestsTo("/player/save")) {
        EXPECT_EQ(upload.Header("Authorization"), "Bearer " + auth->IdToken());
        Result<json::Value> body = json::Parse(upload.body);
        ASSERT_TRUE(body) << upload.body;
        // The comparison is ordered, so a missing key, an extra key or a different order fails it.
        EXPECT_EQ(std::vector<std::string>(body->Keys().begin(), body->Keys().end()),
                  (std::vector<std::string>{"saveData", "requestId", "deviceId", "sessionToken"}));
        ASSERT_TRUE(body->Find("saveData")->IsObject()) << "the record is embedded, not sent as a text";
        EXPECT_EQ(body->Find("saveData")->Find("playerId")->AsString(), *saves->CurrentData()->playerId);
        EXPECT_EQ(body->Find("deviceId")->AsString(), auth->DeviceId());
        EXPECT_EQ(body->Find("sessionToken")->AsString(), auth->SessionToken());
        // A missing id becomes an empty string, which fails the length check below. A Guid as text
        // has 36 characters: 32 hex digits and four hyphens.
        std::string id(body->Find("requestId")->AsString().value_or(""));
        EXPECT_EQ(id.size(), 36u);
        EXPECT_TRUE(Guid::Parse(id)) << id;
        ids.push_back(id);
    }
    EXPECT_NE(ids[0], ids[1]);

    // This has to be a copy, since the sign-in below loads a record into the same save system.
    const PlayerSaveData uploaded = *saves->CurrentData();
    heard.clear();
    SignInGuest();
    ASSERT_TRUE(saves->HasSave()) << "the same guest finds the record again";
    EXPECT_EQ(*saves->CurrentData(), uploaded);
}

TEST_F(SaveSystemTest, DeferredUploadsCoalesceAndOneAskedForInFlightFollowsIt) {
    const int before = Uploads();
    // The requests fall at 0, 0.3 and 0.6 s. At the first check 1.3 s have passed since the first
    // request but only 0.7 s since the last, so an upload there would mean that a new request does
    // not restart the wait.
    for (int request = 0; request < 3; ++request) {
        saves->RequestSync();
        Play(0.3);
    }
    Play(0.4);
    EXPECT_EQ(Uploads(), before) << "three requests 0.3 s apart wait for the last";
    Play(0.1);
    EXPECT_EQ(Uploads(), before + 1) << "one upload, 0.75 s after the last";

    server.Hold("/player/save");
    // SaveAndSync does not wait out the 0.75 s: its upload is at the server one frame later.
    saves->SaveAndSync();
    Play(SAVE_FRAME);
    ASSERT_EQ(Uploads(), before + 2);
    // Both calls find the upload in flight and log at once. The deferred attempt logs again at
    // about 0.75 and 1.5 s, which makes four lines within the 2 s played; the next attempt is due
    // at about 2.25 s, after the release.
    saves->SaveAndSync();
    saves->SaveAndSync();
    Play(2.0);
    EXPECT_EQ(Uploads(), before + 2) << "nothing more goes out while one is in flight";
    EXPECT_EQ(logged.Count("[Save] Sync already in flight — folded in"), 4) << "twice, then again every 0.75 s";

    server.Release();
    Play(0.8);
    EXPECT_EQ(Uploads(), before + 3) << "the folded change rides on a fresh upload";
    // Five quiet seconds show that the two folded requests left one upload between them and not a
    // second one still waiting.
    Play(5.0);
    EXPECT_EQ(Uploads(), before + 3);
    EXPECT_FALSE(saves->IsDirty());
}

TEST_F(SaveSystemTest, AMemorySaveDuringAnUploadKeepsTheRecordDirtyUntilTheNextOne) {
    // Both uploads of this test are held, so that the test decides what happens between a request
    // leaving and its answer arriving.
    server.Hold("/player/save", 2);
    saves->SaveAndSync();
    Play(SAVE_FRAME);
    server.Release();
    Play(SAVE_FRAME);
    EXPECT_FALSE(saves->IsDirty()) << "an upload with nothing saved meanwhile leaves the record clean";

    saves->SaveAndSync();
    Play(SAVE_FRAME);
    // The request already out carries the record as it was before this save, so its success must
    // not clear the dirty mark.
    saves->Save();
    server.Release();
    Play(SAVE_FRAME);
    EXPECT_TRUE(saves->IsDirty()) << "the save made while the request was out is not on the server";
    const int before = Uploads();
    // The two waits bracket the automatic upload, which falls between 58 and 60.5 s of play from
    // here.
    Play(58.0);
    EXPECT_EQ(Uploads(), before);
    Play(2.5);
    EXPECT_EQ(Uploads(), before + 1) << "the automatic upload carries it";
    EXPECT_FALSE(saves->IsDirty());
}

// In a session two uploads are asked for under the same refusal, and the event may come once.
// Running two sessions per case shows that signing in again lets the event be raised anew.
TEST_F(SaveSystemTest, EachVerdictRaisesItsOneEventOnceUntilTheNextLogin) {
    // The reason expected when a 422 brings no body of its own.
    const std::string mismatch =
        "The game data on this device does not match the server. Your progress since the last successful save was "
        "not kept.";
    // Builds a refusal from a fixed status and body. Both are captured by value, so a case keeps
    // its own after this call has returned.
    auto answer = [this](int status, std::string body) {
        return [this, status, body] { server.Answer("/player/save", status, body); };
    };
    struct Case {
        const char* what;
        /// Makes the next upload refused.
        std::function<void()> refuse;
        // Points at the counter in Verdicts that this case must raise.
        int Verdicts::* event;
        std::string gateStatus;
        std::string reason;
    };
    // Takeover, ban and minimum version are provoked through the server itself, the rest through
    // fixed answers. Where the body gives no usable gate, the expected status follows from the
    // HTTP code: 403 gives banned, 422 integrity and 426 update_required.
    const std::vector<Case> cases{
        {"another device took the account over",
         [this] {
             const std::string theirs = R"({"deviceId":"another-device","force":true,"appVersion":"1.0.0"})";
             EXPECT_EQ(server.Call("POST", "/auth/login", theirs, auth->IdToken()).status, 200);
         },
         &Verdicts::takeovers, "", ""},
        {"a ban", [this] { EXPECT_TRUE(server.Operator().Ban(auth->ServerUID(), "Botting")); }, &Verdicts::bans,
         "banned", "Botting"},
        {"a ban without a body", answer(403, ""), &Verdicts::bans, "banned", ""},
        {"a ban whose body is no gate", answer(403, "<html>Forbidden</html>"), &Verdicts::bans, "banned", ""},
        {"a ban whose gate has no status", answer(403, R"({"reason":"Botting"})"), &Verdicts::bans, "banned", ""},
        {"a record refused without a body", answer(422, ""), &Verdicts::refused, "integrity", mismatch},
        {"a record refused with a gate", answer(422, R"({"status":"integrity","reason":"Gold out of range"})"),
         &Verdicts::refused, "integrity", "Gold out of range"},
        {"a version too old", [this] { EXPECT_TRUE(server.Operator().MinVersion("9.0")); }, &Verdicts::outdated,
         "update_required", ""},
        {"a version too old without a body", answer(426, ""), &Verdicts::outdated, "update_required", ""},
    };
    for (const Case& verdict : cases) {
        SCOPED_TRACE(verdict.what);
        for (int session = 0; session < 2; ++session) {
            // Cleared per session, so that the expected count is 1 in the second session as well.
            verdicts = {};
            for (int upload = 0; upload < 2; ++upload) {
                verdict.refuse();
                saves->SaveAndSync();
                Play(SAVE_FRAME);
            }
            EXPECT_EQ(verdicts.*verdict.event, 1) << "raised once in session " << session;
            EXPECT_EQ(verdicts.Total(), 1);
            EXPECT_EQ(verdicts.gate.status, verdict.gateStatus);
            EXPECT_EQ(verdicts.gate.reason, verdict.reason);
            EXPECT_FALSE(saves->IsDirty()) << "a verdict is not retried";
            // As after a kick: the holder stays, and the player signs in again.
            EXPECT_TRUE(server.Operator().MinVersion("off"));
            // Signing out and in as a new guest gives the next round an account that is neither
            // banned nor taken over, and a new session in which the event can be raised again.
            auth->Logout();
            SignInAsANewGuest();
        }
    }
    // Logging is once per session too. The 426 cases are two, with two sessions of two requested
    // uploads, yet four lines are expected and not eight.
    EXPECT_EQ(logged.Count("[Save] 403 body was not a gate payload"), 2) << "the html body, in both sessions";
    EXPECT_EQ(logged.Count("[Save] Rejected 426 — client too old to save safely"), 4);
    EXPECT_EQ(logged.Count("[Save] Sync failed"), 0);
}

TEST_F(SaveSystemTest, AnUploadGivesUpAfterTenSecondsAndTheLastOfThreeLosesTheConnection) {
    // Enough held answers for two rounds of three attempts, the second round being the one after
    // the connection was lost.
    server.Hold("/player/save", 6);
    const int before = Uploads();
    saves->SaveAndSync();
    // The checks follow this course: the first attempt goes out at 0 s and fails at 10, the second
    // runs from 15 to 25, the third from 30 to 40. The waits below stop at 9.9, 10.1, 14.9, 15.2,
    // 30.2 and 40.2 s.
    Play(9.9);
    EXPECT_FALSE(logged.Contains("[Save] Sync failed"));
    Play(0.2);
    EXPECT_EQ(logged.Count("[Save] Sync failed (attempt 1/3)"), 1) << "at 10 s";
    Play(4.8);
    EXPECT_EQ(Uploads(), before + 1);
    Play(0.3);
    EXPECT_EQ(Uploads(), before + 2) << "retried 5 s later";
    Play(15.0);
    EXPECT_EQ(Uploads(), before + 3);
    EXPECT_EQ(verdicts.connectionLost, 0);
    Play(10.0);
    EXPECT_EQ(logged.Count("[Save] Sync failed (attempt 3/3)"), 1);
    EXPECT_EQ(verdicts.connectionLost, 1);
    EXPECT_TRUE(saves->IsDirty()) << "kept for the automatic upload";

    // A second round of failures in the same session must not raise the event again.
    saves->SaveAndSync();
    Play(40.0);
    EXPECT_EQ(verdicts.connectionLost, 1) << "once per session";
}

TEST_F(SaveSystemTest, QuittingUploadsARecordThatNothingMarkedChanged) {
    ASSERT_FALSE(saves->IsDirty());
    const int before = Uploads();
    // Quitting uploads even a clean record, so a change made directly in the record without a save
    // is not lost.
    Engine::Quit();
    Engine::StepRoutines(SAVE_FRAME);
    EXPECT_EQ(Uploads(), before + 1);
}

TEST_F(SaveSystemTest, QuittingDuringAnUploadUploadsAgainOnceItEnds) {
    server.Hold("/player/save");
    saves->SaveAndSync();
    Play(SAVE_FRAME);
    const int before = Uploads();
    Engine::Quit();
    // While the game closes, only routines and replies move on.
    for (int frame = 0; frame < 10; ++frame) Engine::StepRoutines(SAVE_FRAME);
    // The closing upload does not overlap the one still out; it waits for that one to end, however
    // many frames pass.
    EXPECT_EQ(Uploads(), before);
    server.Release();
    // Two steps are enough for the released answer to be taken in and the closing upload to go
    // out.
    for (int frame = 0; frame < 2; ++frame) Engine::StepRoutines(SAVE_FRAME);
    EXPECT_EQ(Uploads(), before + 1);
}

TEST_F(SaveSystemTest, SigningOutDropsTheRecordAndTheUploadsOfTheAccount) {
    // An upload that will time out, and whose retries would go on under the next account.
    server.Hold("/player/save");
    saves->Save();
    saves->SaveAndSync();
    Play(SAVE_FRAME);
    auth->Logout();
    EXPECT_FALSE(saves->HasSave());
    EXPECT_EQ(saves->CurrentData(), nullptr);
    EXPECT_FALSE(saves->IsDirty());
    // The server still holds the request, but the save system has already let go of it.
    EXPECT_FALSE(saves->UploadInFlight());
    // With no record, both calls must do nothing, neither making a record nor leaving an upload
    // for the next account.
    saves->Save();
    saves->SaveAndSync();
    EXPECT_FALSE(saves->HasSave()) << "saving without a record makes none";

    const int before = Uploads();
    SignInAsANewGuest();
    // Three attempts of 10 s with two pauses of 5 s take 40 s, so within these 50 s an upload that
    // outlived the sign-out would have failed, been retried or raised the lost connection.
    Play(50.0);
    EXPECT_EQ(Uploads(), before + 1) << "only the new account's record goes up";
    EXPECT_EQ(verdicts.connectionLost, 0);
    EXPECT_FALSE(logged.Contains("[Save] Sync failed"));
}

TEST_F(SaveSystemTest, ASettleLockNobodyLetsGoOpensAfterTenSeconds) {
    const int before = Uploads();
    saves->SetSettleLock(true);
    // The lock stops the upload but not the save in memory, so the record turns dirty and the
    // request stays pending.
    saves->SaveAndSync();
    EXPECT_TRUE(saves->IsDirty()) << "a memory save goes on under the lock";
    Play(9.9);
    EXPECT_EQ(Uploads(), before);
    EXPECT_TRUE(saves->IsSettleLocked());
    Play(0.2);
    EXPECT_FALSE(saves->IsSettleLocked());
    EXPECT_TRUE(logged.Contains("[Save] Settle lock held for 10s — forcing it open."));
    // This brings the time played to 10.8 s, past the opening at 10 s and the 0.75 s wait after
    // it.
    Play(0.7);
    EXPECT_EQ(Uploads(), before + 1) << "the upload asked for meanwhile goes out 0.75 s later";
}

/// Renames the hero: a settlement that the server pays for from the stored record.
class Renamer : public Component {
public:
    // Stays false while the settlement is out, and also when it fails.
    bool succeeded = false;

    // The name is taken by value because the routine is suspended while the request is out; a
    // reference to the caller's temporary would no longer be valid when it resumes.
    Routine Rename(std::string name) {
        auto reply = co_await Settlement::Settle<EmptyBody>(
            {.method = HttpMethod::Post, .path = "/auth/rename", .body = *json::Write(RenameRequest{name})},
            [name](const EmptyBody&) {
                // The record is looked up when the reply is applied, not before the wait, so no
                // pointer is kept across the suspension.
                PlayerSaveData* record = SaveSystem::Instance->CurrentData();
                record->heroName = name;
                record->diamond -= RENAME_COST;
            });
        succeeded = static_cast<bool>(reply);
    }
};

TEST_F(SaveSystemTest, ASettlementUploadsOnceAndHoldsBackEveryOtherUploadUntilItIsApplied) {
    // Changed in memory only. The settlement has to upload this before the rename, since the
    // server takes the price from the record it has stored.
    saves->CurrentData()->diamond = 5000;
    // Marks where this test's own requests begin in the server's list, after those of the sign-in.
    const size_t before = server.Requests().size();
    server.Hold("/auth/rename");
    auto& renamer = Object::Create("Settings").Add<Renamer>();
    renamer.StartRoutine(renamer.Rename("Vessa"));
    Play(0.1);
    const std::vector<std::string> paths = server.Paths();
    ASSERT_EQ(std::vector<std::string>(paths.begin() + static_cast<std::ptrdiff_t>(before), paths.end()),
              (std::vector<std::string>{"/player/save", "/auth/rename"}));

    saves->SaveAndSync();
    saves->RequestSync();
    // Longer than the 0.75 s wait, so both requests had their chance, and shorter than the 10 s
    // after which the lock is forced open.
    Play(3.0);
    EXPECT_EQ(server.Requests().size(), before + 2) << "no upload while the rename is out";
    EXPECT_TRUE(saves->IsDirty());

    server.Release();
    Play(0.1);
    EXPECT_TRUE(renamer.succeeded);
    EXPECT_FALSE(saves->IsSettleLocked());
    // Only 0.1 s were played since the release, so this upload did not come from the 0.75 s wait.
    ASSERT_EQ(server.Paths().back(), "/player/save") << "the applied rename is uploaded at once";
    Result<json::Value> stored = json::Parse(server.RequestsTo("/player/save").back().body);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Find("saveData")->Find("heroName")->AsString(), "Vessa");
    EXPECT_EQ(stored->Find("saveData")->Find("diamond")->AsInt64(), 5000 - RENAME_COST);
}

TEST_F(SaveSystemTest, ARetryWaitsForTheSettleLock) {
    server.Answer("/player/save", 500, "{}");
    const int before = Uploads();
    saves->SaveAndSync();
    Play(SAVE_FRAME);
    EXPECT_EQ(logged.Count("[Save] Sync failed (attempt 1/3): HTTP 500"), 1);
    saves->SetSettleLock(true);
    // The retry falls due 5 s after the failure, inside this wait, while the lock is still short
    // of its own 10 s limit.
    Play(6.0);
    EXPECT_EQ(Uploads(), before + 1) << "the retry waits while a settlement holds the lock";
    saves->SetSettleLock(false);
    Play(2 * SAVE_FRAME);
    EXPECT_EQ(Uploads(), before + 2);
}

TEST_F(SaveSystemTest, ADownloadedRecordIsInstalledOnlyWhenItIsOne) {
    // SetUp left a record in place, so a refused text must also leave the save system without the
    // earlier one. Five texts are refused but two are logged as parse failures; the others count
    // as no record and are turned down without that line.
    for (std::string none : {"", "{}", " null ", "[1, 2]", "{\"level\": \"ten\"}"}) {
        EXPECT_FALSE(saves->LoadFromServer(none)) << none;
        EXPECT_FALSE(saves->HasSave()) << none;
    }
    EXPECT_EQ(logged.Count("[Save] Parse failed"), 2);

    int loads = 0;
    // Subscribed after the refused texts, so the count covers the one good load.
    saves->OnLoadComplete.Subscribe(saves, [&loads] { ++loads; });
    ASSERT_TRUE(saves->LoadFromServer(R"({"playerId":"9b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f23","level":12,"gold":30})"));
    EXPECT_EQ(saves->CurrentData()->level, 12);
    EXPECT_EQ(saves->CurrentData()->gold, 30);
    EXPECT_EQ(saves->CurrentData()->attack, 120.0f) << "a missing key keeps its default";
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(saves->IsDirty());
}

/// A hero, as far as saving asks it.
class BuiltHero : public Component, public SavedHero {
public:
    bool applied = false;
    // The id of the record the hero was built from, which saving compares with the id of the live
    // record.
    std::string appliedId;

    bool SaveDataApplied() const override { return applied; }
    std::string AppliedPlayerId() const override { return appliedId; }
};

TEST_F(SaveSystemTest, NoHeroIsSavedBeforeItWasBuiltOrOverAnotherRecord) {
    const std::string live = *saves->CurrentData()->playerId;
    struct Case {
        bool applied;
        std::string appliedId;
        bool saves;
    };
    auto& hero = Object::Create("Hero").Add<BuiltHero>();
    // The three heroes are one not yet built, one built from another record and one built from the
    // live record. The first has the matching id, so the flag alone must stop it; the second has
    // the flag set, so the id alone must.
    for (const auto& [applied, appliedId, saved] :
         {Case{false, live, false}, {true, "11111111-2222-4333-8444-555555555555", false}, {true, live, true}}) {
        hero.applied = applied;
        hero.appliedId = appliedId;
        int written = 0;
        // The count shows whether the save got as far as collecting data. The handler refers to a
        // variable of this round, so it is unsubscribed before the round ends.
        SubscriptionId id = saves->OnBeforeSave.Subscribe(saves, [&written](PlayerSaveData&) { ++written; });
        saves->Save();
        EXPECT_EQ(written, saved ? 1 : 0) << applied << " " << appliedId;
        saves->OnBeforeSave.Unsubscribe(id);
    }
    // The two blocked cases log different reasons, each once.
    EXPECT_EQ(logged.Count("[Save] BLOCKED — player has no save data applied yet"), 1);
    EXPECT_EQ(logged.Count("but the live save is '" + live + "'"), 1);
}

} // namespace
} // namespace ostras
