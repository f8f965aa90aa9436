/*
 * Takes a signed-in guest through ProceedToGame and checks which scene follows, what the loading
 * overlay says and what the server is sent. The choice rests on the record held by the save
 * system: none leads to a new record and the opening, an unfinished tutorial back to the opening,
 * a finished one to the map. The hero's name comes from the account manager, replaces whatever the
 * record held and must reach the server's copy as well. Scene loads and uploads take time, so
 * tests play frames between the call and the checks on either.
 */
#include "game/frame/LoginManager.h"

#include <string>

#include <gtest/gtest.h>

#include "base/Json.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/frame/LoadingPanel.h"
#include "game/frame/SaveSystem.h"
#include "tests/game/frame/AccountFixture.h"

namespace ostras {
namespace {

/// A guest signed in through the real account manager and save system, at the login scene, with the map and the
/// opening to go on to and the loading overlay to show the way.
class LoginManagerTest : public AccountFixture {
protected:
    void SetUp() override {
        Install();
        World::RegisterScene("Map", [] { Object::Create("Map"); });
        World::RegisterScene("Opening", [] { Object::Create("Opening"); });
        // The login scene builds nothing of its own. MakeLogin adds the login object instead, so a
        // test can load this scene again and then make a fresh one.
        World::RegisterScene("Login", [] {});
        Object& holder = Object::Create("PersistentManagers");
        World::KeepAcrossLoads(holder);
        // The holder stays off until its three components and the overlay's status text are in
        // place, so none of them goes active half wired.
        holder.SetActive(false);
        auth = &Object::Create("CirrelAuthManager", &holder).Add<CirrelAuthManager>();
        saves = &Object::Create("SaveSystem", &holder).Add<SaveSystem>();
        overlay = &Object::Create("LoadingPanel", &holder).Add<LoadingPanel>();
        overlay->statusText = Object::Create("Status", &overlay->Owner()).Add<Text>();
        holder.SetActive(true);
        Listen();
        Play(0.1);
        SignInGuest();
        MakeLogin();
    }

    void MakeLogin() {
        login = &Object::Create("Login").Add<LoginManager>();
        login->playScene = "Map";
        login->openingScene = "Opening";
        Play(0.1);
    }

    /// Plays until the next scene is on, for at most two seconds.
    std::string NextScene() {
        // Either scene ends the wait. When neither comes within the two seconds, the current
        // scene's name is returned all the same, and the caller's comparison fails instead of
        // hanging.
        PlayUntil([] { return World::CurrentScene() == "Map" || World::CurrentScene() == "Opening"; }, 2);
        return World::CurrentScene();
    }

    SaveSystem* saves = nullptr;
    LoadingPanel* overlay = nullptr;
    LoginManager* login = nullptr;
};

TEST_F(LoginManagerTest, AReturningHeroGoesToTheMapAndOneWhoseOpeningIsUnfinishedBackToIt) {
    struct Case {
        const char* record;
        const char* scene;
        const char* status;
        const char* logged;
    };
    for (auto [record, scene, status, line] :
         {Case{R"({"tutorialCompleted":true,"level":7})", "Map", "Loading player data...",
               "[Login] Returning player (Lv.7) — loading Map..."},
          {R"({"tutorialCompleted":false,"level":3})", "Opening", "Resuming tutorial...",
           "[Login] Tutorial incomplete — resuming Opening scene."}}) {
        // The round before ended in the map, where NextScene would return at once with the old
        // answer. Going back to the login scene makes the second case prove its own scene change.
        World::LoadScene("Login");
        Play(0.1);
        MakeLogin();
        ASSERT_TRUE(saves->LoadFromServer(record));
        login->ProceedToGame();
        EXPECT_EQ(overlay->statusText->Get(), status) << record;
        EXPECT_EQ(NextScene(), scene) << record;
        EXPECT_TRUE(logged.Contains(line)) << record;
        EXPECT_TRUE(overlay->IsActive()) << "the next scene takes the overlay down";
    }
}

TEST_F(LoginManagerTest, ANewPlayerGetsARecordWithTheServersHeroNameAndTheOpening) {
    ASSERT_FALSE(saves->HasSave());
    ASSERT_FALSE(auth->ServerHeroName().empty());
    // Were the two names equal, the check of the new record's name below would pass without the
    // server's name ever being copied.
    ASSERT_NE(auth->ServerHeroName(), PlayerSaveData().heroName);

    login->ProceedToGame();
    ASSERT_TRUE(saves->HasSave());
    EXPECT_EQ(saves->CurrentData()->heroName, auth->ServerHeroName());
    EXPECT_EQ(overlay->statusText->Get(), "Preparing adventure...");
    EXPECT_TRUE(logged.Contains("[Login] New player (" + auth->ServerHeroName() + ") — loading Opening scene."));
    EXPECT_EQ(NextScene(), "Opening");

    // Every upload carries the name, the first one too: whichever lands, the server's record has it.
    Play(1.0);
    // At least one upload must have arrived, since the loop over none would check nothing.
    ASSERT_GE(server.Count("/player/save"), 1);
    for (const LocalServer::Seen& upload : server.RequestsTo("/player/save")) {
        Result<json::Value> body = json::Parse(upload.body);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->Find("saveData")->Find("heroName")->AsString(), auth->ServerHeroName());
    }
}

TEST_F(LoginManagerTest, AReturningHeroBearsTheNameTheServerGaveAtThisLogin) {
    ASSERT_TRUE(saves->LoadFromServer(R"({"tutorialCompleted":true,"heroName":"Zorvane#1"})"));
    // Counted before the call, so that the check for one more covers just what this login sends.
    const int uploads = server.Count("/player/save");
    login->ProceedToGame();
    EXPECT_EQ(saves->CurrentData()->heroName, auth->ServerHeroName());
    EXPECT_EQ(NextScene(), "Map");
    Play(1.0);
    ASSERT_EQ(server.Count("/player/save"), uploads + 1) << "and the server's record has it again";
    Result<json::Value> body = json::Parse(server.RequestsTo("/player/save").back().body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->Find("saveData")->Find("heroName")->AsString(), auth->ServerHeroName());
}

TEST_F(LoginManagerTest, TwoLoginSuccessesLoadTheNextSceneOnce) {
    login->ProceedToGame();
    // The second call comes before a frame has been played, while the first load is still under
    // way. A single "New save created" shows that it did not start a second record.
    login->ProceedToGame();
    EXPECT_EQ(NextScene(), "Opening");
    EXPECT_EQ(logged.Count("[Save] New save created"), 1);
}

} // namespace
} // namespace ostras
