/*
 * Runs renames through Settlement::Settle against the local server and checks the whole course of
 * a settlement: waiting for its turn, locking, uploading the record, sending the request, applying
 * the reply, unlocking and saving. Routines run on a Caller object and write their outcome into a
 * shared Rename, which the tests poll while frames are played. The order of steps is read from the
 * calls partners recorded and from the paths the server saw. Settlements whose reply never came
 * are followed through Settlement::LostIds and the header on later requests until an upload
 * succeeds.
 */
#include "game/frame/net/Settlement.h"

#include <gtest/gtest.h>

#include "base/Guid.h"
#include "engine/scene/Time.h"
#include "rules/frame/Bodies.h"
#include "rules/frame/ServerLogin.h"
#include "rules/frame/Settlement.h"
#include "tests/game/frame/AccountFixture.h"

namespace ostras {
namespace {

// Enough diamonds for the renames of one test, which cost 2000 each in the settings window.
constexpr const char* RICH_RECORD = R"({"diamond":5000})";

// The outcome of one rename, shared between the routine and the test. The number of times it was
// applied is counted, not just noted, so that applying it twice would show.
struct Rename {
    bool ended = false;
    bool ok = false;
    int status = 0;
    int applied = 0;
};

// The arguments are taken by value because the routine outlives the call that starts it. The
// shared pointer keeps the outcome alive for the test even when the routine is destroyed halfway.
Routine RenameRoutine(std::string name, std::shared_ptr<Rename> rename) {
    ServerReply<EmptyBody> reply = co_await Settlement::Settle<EmptyBody>(
        {.method = HttpMethod::Post, .path = "/auth/rename", .body = *json::Write(RenameRequest{std::move(name)})},
        [rename](const EmptyBody&) { ++rename->applied; });
    // Nothing is awaited from here to the end, so a test that sees ended set between frames finds
    // the other fields filled too.
    rename->ended = true;
    rename->ok = static_cast<bool>(reply);
    rename->status = reply.http.Status();
}

// The optional stays empty until the reply has arrived, failed or not, which is what the waiting
// test looks for.
Routine SendRoutine(ServerRequest request, std::shared_ptr<std::optional<HttpReply>> reply) {
    *reply = co_await ServerManager::Send(std::move(request));
}

// Starts each test with a guest signed in and a record that can pay, with the sign-in's own calls
// and requests left out of what is counted.
class Settling : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        Launch();
        SignInGuest();
        partners->record = RICH_RECORD;
        partners->calls.clear();
        // Taken last, after the sign-in, so that only requests made by the test itself lie beyond
        // it.
        _before = server.Requests().size();
    }

    // The routine belongs to the caller it runs on. A test can pass one of its own to have the
    // routine end with that object.
    std::shared_ptr<Rename> StartRename(std::string name, Caller* by = nullptr) {
        auto rename = std::make_shared<Rename>();
        (by ? by : caller)->Run(RenameRoutine(std::move(name), rename));
        return rename;
    }

    /// A request through the sender, played to its end.
    LocalServer::Seen Sent(HttpMethod method, const std::string& path, std::string body = {}) {
        auto reply = std::make_shared<std::optional<HttpReply>>();
        caller->Run(SendRoutine({.method = method, .path = path, .body = std::move(body)}, reply));
        PlayUntil([reply] { return reply->has_value(); });
        // The last request is taken to be the one just sent, so nothing else may be sending at the
        // same time.
        return server.Requests().back();
    }

    /// The paths of the game's own requests since the set-up, without the clock's.
    std::vector<std::string> PathsSinceSetUp() const {
        std::vector<std::string> paths;
        for (size_t i = _before; i < server.Requests().size(); ++i)
            if (server.Requests()[i].path != "/config" && server.Requests()[i].path != "/time")
                paths.push_back(server.Requests()[i].path);
        return paths;
    }

    /// The hero's name as the server has it, from a new login.
    std::string NameOnTheServer() {
        // Applying a rename only counts it here, so the name has to be fetched by another login.
        heard.clear();
        SignInGuest();
        return auth->ServerHeroName();
    }

private:
    size_t _before = 0;
};

// Both renames are started before a frame is played. The second must not begin until the first has
// gone through all of its steps, so the recorded calls are one full sequence followed by another,
// never mixed.
TEST_F(Settling, EachSettlementUploadsSendsAppliesAndSavesBehindTheOneBefore) {
    auto first = StartRename("Vel");
    auto second = StartRename("Maren");
    PlayUntil([&] { return first->ended && second->ended; });
    EXPECT_TRUE(first->ok && second->ok);
    EXPECT_EQ(first->applied, 1);
    EXPECT_EQ(second->applied, 1);
    // The rename itself is sent between the end of the upload and the unlocking. It is not among
    // the partners' calls, so the server's paths are compared as well.
    const std::vector<std::string> one{"Lock", "PrepareUpload", "UploadEnded 200", "Unlock", "SaveAndSync"};
    std::vector<std::string> both = one;
    both.insert(both.end(), one.begin(), one.end());
    EXPECT_EQ(partners->calls, both);
    EXPECT_EQ(PathsSinceSetUp(),
              (std::vector<std::string>{"/player/save", "/auth/rename", "/player/save", "/auth/rename"}));

    std::vector<LocalServer::Seen> renames = server.RequestsTo("/auth/rename");
    const std::string firstId = renames[0].Header(SETTLEMENT_HEADER);
    EXPECT_TRUE(Guid::Parse(firstId)) << firstId;
    EXPECT_NE(firstId, renames[1].Header(SETTLEMENT_HEADER)) << "every settlement has a fresh id";
    EXPECT_EQ(server.RequestsTo("/player/save")[0].Header(SETTLEMENT_HEADER), "") << "its upload is no settlement";
    EXPECT_EQ(NameOnTheServer(), "Maren");
}

// Two things hold a settlement back, and they are released one after the other to show that each
// is enough by itself. While it waits it does not even take the lock.
TEST_F(Settling, ASettlementWaitsForARestoreAndForAnUploadInFlight) {
    partners->restoreRunning = true;
    partners->uploadInFlight = true;
    auto rename = StartRename("Vel");
    Play(2);
    EXPECT_TRUE(partners->calls.empty());
    partners->restoreRunning = false;
    Play(2);
    EXPECT_TRUE(partners->calls.empty()) << "the upload in flight goes first";
    partners->uploadInFlight = false;
    PlayUntil([&] { return rename->ended; });
    EXPECT_TRUE(rename->ok);
}

TEST_F(Settling, AFailedUploadSendsNoRequest) {
    // The failed upload still ends with the unlocking, but SaveAndSync is missing from the calls
    // because nothing was settled.
    server.Answer("/player/save", 500, "{}");
    auto rename = StartRename("Vel");
    PlayUntil([&] { return rename->ended; });
    EXPECT_FALSE(rename->ok);
    EXPECT_EQ(rename->status, 0) << "the upload's status is no verdict on the rename, which was never sent";
    EXPECT_EQ(server.Count("/auth/rename"), 0);
    EXPECT_EQ(partners->calls, (std::vector<std::string>{"Lock", "PrepareUpload", "UploadEnded 500", "Unlock"}));
    EXPECT_TRUE(Settlement::LostIds().empty()) << "nothing was sent, so nothing was lost";
}

// Without a reply nobody here knows whether the server stored the rename. Its id is therefore kept
// as lost and named on later requests, and the next successful upload settles the matter by making
// the server drop it.
TEST_F(Settling, AReplyThatNeverComesIsUndoneByTheNextUpload) {
    const std::string before = auth->ServerHeroName();
    server.Hold("/auth/rename");
    auto rename = StartRename("Vel");
    const double took = PlayUntil([&] { return rename->ended; });
    // The wait stops one longest possible frame before the lock's own limit, so that even such a
    // frame cannot carry it past the moment the lock opens.
    EXPECT_NEAR(took, Settlement::LOCK_SECONDS - Time::LONGEST_FRAME, 0.3) << "it gives up before the lock would open";
    EXPECT_FALSE(rename->ok);
    EXPECT_FALSE(partners->settleLock);
    EXPECT_EQ(partners->calls.back(), "Unlock") << "a lost settlement is not saved over";
    const std::string id = server.RequestsTo("/auth/rename").front().Header(SETTLEMENT_HEADER);
    EXPECT_EQ(Settlement::LostIds(), std::vector<std::string>{id});

    // The held reply is let go only now, after the settlement has given up.
    server.Release();
    Play(1);
    EXPECT_EQ(rename->applied, 0) << "a late reply is ignored";

    EXPECT_EQ(Sent(HttpMethod::Get, "/time").Header(LOST_SETTLEMENTS_HEADER), id) << "every request names it";
    // The next upload fails, and the id must survive it. The one after that still carries the id,
    // and only its success empties the list, so the request for the time that follows has no such
    // header value.
    server.Answer("/player/save", 503, "{}");
    EXPECT_EQ(
        Sent(HttpMethod::Post, "/player/save", FakePartners::UploadBody(RICH_RECORD)).Header(LOST_SETTLEMENTS_HEADER),
        id);
    EXPECT_EQ(Settlement::LostIds().size(), 1u) << "a failed upload does not end it";
    EXPECT_EQ(
        Sent(HttpMethod::Post, "/player/save", FakePartners::UploadBody(RICH_RECORD)).Header(LOST_SETTLEMENTS_HEADER),
        id);
    EXPECT_TRUE(Settlement::LostIds().empty());
    EXPECT_EQ(Sent(HttpMethod::Get, "/time").Header(LOST_SETTLEMENTS_HEADER), "");
    EXPECT_EQ(NameOnTheServer(), before) << "the server dropped the lost rename";
}

// A refusal is an answer, so its outcome is known and nothing is lost. A settlement whose object
// is destroyed after the request went out has no known outcome, and its id must be kept.
TEST_F(Settling, ARefusalIsNotLostButASettlementWhoseCallerIsGoneIs) {
    auto refused = StartRename(auth->ServerHeroName());
    PlayUntil([&] { return refused->ended; });
    EXPECT_FALSE(refused->ok);
    EXPECT_EQ(refused->status, 409) << "the name is the hero's already";
    EXPECT_TRUE(Settlement::LostIds().empty()) << "a refusal stored nothing";

    Object& scene = Object::Create("Shop");
    auto rename = StartRename("Vel", &scene.Add<Caller>());
    // The upload goes first, so the hold is in place before the rename is sent.
    server.Hold("/auth/rename");
    // The refused rename was the first request, so a count of two means that this one has reached
    // the server and is waiting there.
    PlayUntil([this] { return server.Count("/auth/rename") == 2; });
    Destroy(scene);
    Step();
    EXPECT_EQ(Settlement::LostIds(),
              std::vector<std::string>{server.RequestsTo("/auth/rename").back().Header(SETTLEMENT_HEADER)});
    EXPECT_FALSE(partners->settleLock) << "the lock is let go however the settlement ends";
    // The routine was destroyed in its wait and the lines after it never ran, so the lock and the
    // lost id had to be dealt with by its clean-up.
    EXPECT_FALSE(rename->ended);

    auth->Logout();
    EXPECT_TRUE(Settlement::LostIds().empty()) << "what an account lost is not the next one's";
}

} // namespace
} // namespace ostras
