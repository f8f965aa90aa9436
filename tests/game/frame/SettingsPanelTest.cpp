/*
 * Works the settings window as a player would, by pressing its buttons and filling its fields, and
 * checks the outcome in the window, in the save data and on the local server. The fixture builds
 * the account services first, signs a guest in and uploads a record, and only then builds and
 * opens the window over them. Logging out or deleting the account ends in the login scene with
 * those services gone, so tests that go that far copy the token beforehand. Two plain tests cover
 * the window's text rules without a fixture.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/frame/PersistentManagers.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/SettingsPanelUI.h"
#include "game/frame/SoundSettings.h"
#include "rules/frame/SaveTransfer.h"
#include "rules/frame/ServerLogin.h"
#include "scenes/screens/frame/SettingsScreen.h"
#include "tests/game/frame/AccountFixture.h"

namespace ostras {
namespace {

// The part before the at sign keeps three characters and has one star for each further one:
// abcdefghi has nine, so six stars follow abc. With three or fewer there is nothing to hide, and a
// text without an at sign is shown unchanged.
TEST(SettingsTexts, AnAddressShowsItsFirstThreeCharactersAndTheRestFromTheAt) {
    struct Case {
        const char* email;
        const char* shown;
    };
    for (auto [email, shown] : {Case{"", ""},
                                {"abcdefghi@ostras.test", "abc******@ostras.test"},
                                {"abc@ostras.test", "abc@ostras.test"},
                                {"ab@ostras.test", "ab@ostras.test"},
                                {"a@ostras.test", "a@ostras.test"},
                                {"no-at-sign", "no-at-sign"}})
        EXPECT_EQ(SettingsPanelUI::MaskEmail(email), shown) << email;
}

// The blanks at both ends are dropped before the length is counted: the third name is typed with
// 20 characters, has 16 left and passes, while 17 letters are refused. A blank inside is refused.
// The forbidden words are found inside a longer name and in mixed case, as in xXgMXx. Letters
// outside ASCII, quotes and backslashes are allowed.
TEST(SettingsTexts, ANameIsCheckedAsTypedLessTheBlanksAroundIt) {
    struct Case {
        const char* typed;
        const char* problem;
    };
    for (auto [typed, problem] : {Case{"   ", "Name cannot be empty"},
                                  {"ABCDEFGHIJKLMNOPQ", "Max 16 characters"},
                                  {"  ABCDEFGHIJKLMNOP  ", ""},
                                  {"Vel Ash", "No spaces allowed"},
                                  {"xXgMXx", "This name is not allowed"},
                                  {"ModeratorOfAsh", "This name is not allowed"},
                                  {"Ägir\"\\", ""}})
        EXPECT_EQ(SettingsPanelUI::NameProblem(typed), problem) << typed;
}

/// The real window on the holder's real save system and account manager, against the real local server, with a
/// guest signed in whose record holds `diamonds`.
class SettingsPanel : public AccountFixture {
protected:
    static constexpr double UI_FRAME = 1.0 / 60;

    // The order matters: the record takes its hero name from auth, so the sign-in must be over
    // before the save is made, and the save must exist before the window opens on it.
    void SetUp() override {
        Install();
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        World::RegisterScene("LoginScene", [] { Object::Create("Login screen"); });
        holder = &Object::Create("PersistentManagers");
        // The holder stays switched off while its services are added, so that all of them are in
        // place when it is switched on.
        holder->SetActive(false);
        holder->Add<PersistentManagers>();
        auth = &Object::Create("CirrelAuthManager", holder).Add<CirrelAuthManager>();
        saves = &Object::Create("SaveSystem", holder).Add<SaveSystem>();
        holder->SetActive(true);
        caller = &Object::Create("Caller").Add<Caller>();
        Listen();
        Play(0.1);
        SignInGuest();
        saves->CreateNewSave();
        // This is exactly the price of one rename, so a single success leaves 0 and the next
        // attempt is refused.
        saves->CurrentData()->diamond = 2000;
        saves->CurrentData()->heroName = auth->ServerHeroName();
        saves->SaveAndSync();
        // Gives the upload time to reach the server before the window is opened.
        Play(0.5);

        Object& panels = Object::Create("Panels");
        // The window is switched on only after its screen has been built, so its buttons and texts
        // exist by then.
        panels.SetActive(false);
        panel = &panels.Add<SettingsPanelUI>();
        screens::BuildSettingsScreen(*panel);
        panels.SetActive(true);
        Play(0.1);
        panel->OpenPanel();
    }

    void Play(double seconds) {
        // The small tolerance absorbs rounding. A tenth of a second is six frames, and a sum that
        // fell just short of it would otherwise add a seventh.
        for (double played = 0; played < seconds - 1e-9; played += UI_FRAME) Step(UI_FRAME);
    }
    void Press(const Ref<Button>& button) {
        // A missing button fails the test here and returns from this method only, before the null
        // reference is used.
        ASSERT_TRUE(button);
        button->Click();
        Play(UI_FRAME);
    }
    /// Types a name into the rename pop-up and confirms it, playing until the pop-up has its answer.
    std::string Rename(const std::string& name) {
        Press(panel->renameButton);
        panel->renameInput->SetText(name);
        Press(panel->renameConfirmButton);
        // A name refused without asking the server never shows the checking text for long, so the
        // wait also ends for it. The 15 seconds bound the wait for the server's answer.
        PlayUntil([this] { return panel->renameErrorText->Get() != "Checking name..."; }, 15);
        // The pop-up closes only on success here, so one that is still open means a refusal, and
        // its error text is the result.
        return panel->renamePopup->ActiveSelf() ? panel->renameErrorText->Get() : "renamed";
    }
    /// The record the server holds for the player now.
    json::Value Stored(const std::string& token) {
        // Asks the server directly with the token given, so it still works after a logout has
        // removed auth. The reply holds the record as a string, which is why JSON is read twice.
        Result<ServerSaveResponse> reply =
            json::Read<ServerSaveResponse>(server.Call("GET", "/player/load", "", token).body);
        EXPECT_TRUE(reply);
        if (!reply) return {};
        Result<json::Value> record = json::Parse(reply->saveData);
        return record ? *record : json::Value();
    }

    // These point to objects that the world holds, and a logout removes the services. The logout
    // and delete tests use none of them once the login scene is up.
    Object* holder = nullptr;
    SaveSystem* saves = nullptr;
    SettingsPanelUI* panel = nullptr;
};

TEST_F(SettingsPanel, ARenameWithJustEnoughDiamondsReachesTheServerAsTypedAndLeavesNone) {
    // The count is taken before the first attempt. The hero's own name is sent and refused by the
    // server, which adds one; gm_Vel is stopped in the window and adds none.
    const int renames = server.Count("/auth/rename");
    EXPECT_EQ(Rename(auth->ServerHeroName()), "Name already taken") << "the hero's own name too";
    EXPECT_EQ(saves->CurrentData()->diamond, 2000);
    EXPECT_EQ(Rename("gm_Vel"), "This name is not allowed");
    EXPECT_EQ(server.Count("/auth/rename"), renames + 1) << "a name the rules refuse is never sent";

    // The name has blanks around it and a quote and a backslash inside. The blanks must go, and
    // the other two must come through the JSON of the request and of the record unchanged.
    EXPECT_EQ(Rename(R"(  Ä"q\z  )"), "renamed");
    EXPECT_EQ(json::Read<RenameRequest>(server.RequestsTo("/auth/rename").back().body)->newName, R"(Ä"q\z)");
    EXPECT_EQ(saves->CurrentData()->diamond, 0);
    EXPECT_EQ(saves->CurrentData()->heroName, R"(Ä"q\z)");
    EXPECT_EQ(panel->nameText->Get(), R"(Ä"q\z)");
    // The upload after the rename needs a moment before the server's copy can be compared.
    Play(1.0);
    EXPECT_EQ(*Stored(auth->IdToken()).Find("diamond")->AsInt64(), 0) << "the record went up with the diamonds taken";

    EXPECT_EQ(Rename("Ember"), "Not enough Diamond");
}

// The price is taken only when the server has agreed, so a failed request leaves both the name and
// the 2000 diamonds as they were.
TEST_F(SettingsPanel, AFailedRenameLeavesTheNameAndTheDiamonds) {
    server.Answer("/auth/rename", 500, R"({"error":"down"})");
    EXPECT_EQ(Rename("Ember"), "Server error. Try again.");
    EXPECT_EQ(saves->CurrentData()->diamond, 2000);
    EXPECT_EQ(saves->CurrentData()->heroName, auth->ServerHeroName());
}

// The gold is saved without asking for a sync, so it has to reach the server during the logout,
// before the services are removed.
TEST_F(SettingsPanel, LoggingOutSendsWhatTheHeroDidFirst) {
    saves->CurrentData()->gold = 777;
    saves->Save();
    Press(panel->logoutButton);
    ASSERT_TRUE(panel->guestLogoutPopup->ActiveSelf()) << "a guest is warned first";
    // The token must be copied while auth still exists, since the record is read back after the
    // logout.
    const std::string token = auth->IdToken();
    Press(panel->guestLogoutAnywayButton);
    PlayUntil([] { return World::CurrentScene() == "LoginScene"; }, 10);
    ASSERT_EQ(World::CurrentScene(), "LoginScene");
    EXPECT_FALSE(PersistentManagers::Instance) << "the services of the account are gone";
    EXPECT_EQ(*Stored(token).Find("gold")->AsInt64(), 777);
}

TEST_F(SettingsPanel, LoggingOutWaitsForAnUploadThatNeverAnswersOnlyAWhile) {
    saves->CurrentData()->gold = 778;
    saves->Save();
    // Several uploads are held, so that a further one sent during the logout gets no answer
    // either.
    server.Hold("/player/save", 5);
    Press(panel->logoutButton);
    Press(panel->guestLogoutAnywayButton);
    const double waited = PlayUntil([] { return World::CurrentScene() == "LoginScene"; }, 20);
    EXPECT_EQ(World::CurrentScene(), "LoginScene");
    EXPECT_NEAR(waited, SettingsPanelUI::LOGOUT_UPLOAD_WAIT, 0.5);
    EXPECT_TRUE(logged.Contains("[Settings] Logging out before the last upload was confirmed"));
}

TEST_F(SettingsPanel, DeletingAGuestRemovesThePlayerOnTheServerWithTheTokenTakenBefore) {
    // The server can only be asked about the deleted player with the token from before, both for
    // the request's header and for the refusal at the end.
    const std::string token = auth->IdToken();
    Press(panel->deleteAccountButton);
    EXPECT_FALSE(panel->deletePasswordField->Owner().ActiveSelf()) << "a guest has no password to give";
    Press(panel->deleteConfirmYes);
    PlayUntil([] { return World::CurrentScene() == "LoginScene"; }, 10);
    ASSERT_EQ(World::CurrentScene(), "LoginScene");
    ASSERT_EQ(server.Count("/auth/delete-account"), 1);
    EXPECT_EQ(server.RequestsTo("/auth/delete-account")[0].Header("Authorization"), "Bearer " + token);
    EXPECT_TRUE(logged.Contains("[Settings] Server data deleted"));
    EXPECT_EQ(server.Call("GET", "/player/load", "", token).status, 401) << "the sign-in's user is gone";
}

TEST_F(SettingsPanel, SoundStaysOffForTheNextPlayer) {
    Press(panel->soundToggleButton);
    EXPECT_EQ(panel->soundToggleText->Get(), "OFF");
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
    Press(panel->logoutButton);
    Press(panel->guestLogoutAnywayButton);
    PlayUntil([] { return World::CurrentScene() == "LoginScene"; }, 10);
    // The default of 1 is returned when nothing was stored, so reading 0 proves that the choice
    // was written and outlived the logout.
    EXPECT_EQ(Services::Preferences().GetInt(SoundSettings::SOUND_KEY, 1), 0);
}

// One guest account is turned into a linked one, and the window must swap its buttons and status
// text to match without being opened again.
TEST_F(SettingsPanel, TheAccountBlockSaysWhatKindOfAccountItIs) {
    EXPECT_EQ(panel->accountStatusText->Get(), "Guest Account");
    EXPECT_TRUE(panel->secureAccountButton->Owner().ActiveSelf());
    EXPECT_FALSE(panel->changePasswordButton->Owner().ActiveSelf());
    Press(panel->secureAccountButton);
    // The blanks around the address are dropped. Of velvet the first three letters are shown and
    // the other three become stars, which gives vel***.
    panel->secureEmailField->SetText("  velvet@ostras.test ");
    panel->securePasswordField->SetText("secret1");
    panel->secureConfirmField->SetText("secret2");
    Press(panel->secureConfirmButton);
    EXPECT_EQ(panel->secureErrorText->Get(), "Passwords do not match");
    // The mismatch leaves the pop-up open with its fields filled, so only the repeated password
    // has to be typed again.
    panel->secureConfirmField->SetText("secret1");
    Press(panel->secureConfirmButton);
    PlayUntil([this] { return !panel->securePopup->ActiveSelf(); }, 10);
    EXPECT_EQ(panel->accountStatusText->Get(), "Linked Account");
    EXPECT_EQ(panel->linkedEmailText->Get(), "vel***@ostras.test");
    EXPECT_FALSE(panel->secureAccountButton->Owner().ActiveSelf());
    EXPECT_TRUE(panel->changePasswordButton->Owner().ActiveSelf());
}

} // namespace
} // namespace ostras
