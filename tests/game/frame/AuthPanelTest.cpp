/*
 * Checks the login screen by itself: which input it refuses and in what words, how its forms
 * replace one another, and how the veil and the loading overlay give way to an error. SetUp builds
 * the screen with the game's own builder, and the helpers fill fields, click buttons and play a
 * frame. As no account manager answers, accepted input stops at the veil, whose text therefore
 * shows that the checks were passed. Where a test needs an answer, it calls the screen's handler
 * directly.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/frame/AuthPanelUI.h"
#include "game/frame/LoadingPanel.h"
#include "scenes/screens/frame/LoginScreen.h"

namespace ostras {
namespace {

/// The real login screen, with no account manager behind it: what it checks before sending anything.
class AuthPanel : public testing::Test {
protected:
    void SetUp() override {
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        screen = &Object::Create("Login screen").Add<AuthPanelUI>();
        screens::BuildLoginScreen(*screen);
        // One frame lets the screen start before a test types into it.
        Frame();
    }
    void TearDown() override { Engine::Shutdown(); }

    static void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Step(1.0 / 60);
    }
    static void Type(const Ref<InputField>& field, const std::string& text) { field->SetText(text); }
    static void Press(const Ref<Button>& button) {
        button->Click();
        // The frame after the click lets the screen settle before the test reads it.
        Frame();
    }

    /// What the screen says: the veil's words while it covers the frame, else the line under the form's buttons.
    std::string Says(const Ref<Text>& problem) const {
        // The "veil: " prefix lets one string in a table row tell accepted input from refused
        // input.
        return screen->IsLoading() ? "veil: " + screen->loadingText->Get() : problem->Get();
    }

    AuthPanelUI* screen = nullptr;
};

TEST_F(AuthPanel, SigningInNeedsAnAddressAndAPassword) {
    struct Case {
        const char* email;
        const char* password;
        const char* says;
    };
    // The address is judged without the spaces around it, so three spaces count as empty. The
    // password is taken as typed, so a single space passes.
    for (auto [email, password, says] : {Case{"", "secret1", "Enter email and password"},
                                         {"   ", "secret1", "Enter email and password"},
                                         {"vel@ostras.test", "", "Enter email and password"},
                                         {"  vel@ostras.test ", " ", "veil: Logging in..."}}) {
        screen->OpenLoginPanel();
        Type(screen->loginEmailField, email);
        Type(screen->loginPasswordField, password);
        Press(screen->loginButton);
        EXPECT_EQ(Says(screen->loginErrorText), says) << "'" << email << "' / '" << password << "'";
        // The last row ends at the veil and shows no error, so the colour is checked for refused
        // rows alone.
        if (!screen->IsLoading()) EXPECT_EQ(screen->loginErrorText->color, screen->errorColor);
    }
}

TEST_F(AuthPanel, AnAccountNeedsAnAddressSixCharactersAndTheSamePasswordTwice) {
    struct Case {
        const char* email;
        const char* password;
        const char* confirm;
        const char* says;
    };
    Press(screen->openSignupButton);
    ASSERT_TRUE(screen->signupPanel->ActiveSelf());
    EXPECT_FALSE(screen->loginPanel->ActiveSelf());
    // The refused rows break one rule apiece, so a message has a single cause: a blank address,
    // five characters, or a confirmation that differs. The lengths sit on the limit, five refused
    // and six accepted. In the fourth row the trailing space makes seven characters against six,
    // which shows that passwords are not trimmed before they are compared.
    for (auto [email, password, confirm, says] : {
             Case{" ", "secret1", "secret1", "Enter email"},
             {"vel@ostras.test", "12345", "12345", "Password must be at least 6 characters"},
             // Characters, not bytes: five letters of two bytes each are still five.
             {"vel@ostras.test", "ééééé", "ééééé", "Password must be at least 6 characters"},
             {"vel@ostras.test", "123456", "123456 ", "Passwords do not match"},
             {"vel@ostras.test", "123456", "123456", "veil: Creating account..."},
             {"vel@ostras.test", "éééééé", "éééééé", "veil: Creating account..."},
         }) {
        // The form is opened afresh for each row, so no row depends on what the one before left on
        // the screen.
        screen->OpenSignupPanel();
        Type(screen->signupEmailField, email);
        Type(screen->signupPasswordField, password);
        Type(screen->signupConfirmPasswordField, confirm);
        Press(screen->signupConfirmButton);
        EXPECT_EQ(Says(screen->signupErrorText), says) << "'" << password << "' / '" << confirm << "'";
        EXPECT_TRUE(screen->signupPanel->ActiveSelf()) << "the form stays open";
    }
    // The last row left the veil up, so cancelling has to lift it as well as bring back the login
    // form.
    Press(screen->signupCancelButton);
    EXPECT_TRUE(screen->loginPanel->ActiveSelf());
    EXPECT_FALSE(screen->IsLoading());
    EXPECT_EQ(screen->signupErrorText->Get(), "") << "going back clears the errors";
}

TEST_F(AuthPanel, TheResetFormTakesTheAddressAlreadyTyped) {
    Type(screen->loginEmailField, "vel@ostras.test");
    Press(screen->forgotPasswordButton);
    ASSERT_TRUE(screen->forgotPanel->ActiveSelf());
    EXPECT_EQ(screen->forgotEmailField->Get(), "vel@ostras.test");

    // Blanks replace the address that was carried over, so this checks the reset form's own test
    // for an empty field.
    Type(screen->forgotEmailField, "  ");
    Press(screen->forgotSendButton);
    EXPECT_EQ(screen->forgotStatusText->Get(), "Enter your email");
    EXPECT_FALSE(screen->IsLoading()) << "a reset shows no veil";

    // Stands for the manager's answer. Refusal and success share one status line, so the colour
    // has to tell them apart.
    screen->OnResetSent();
    EXPECT_EQ(screen->forgotStatusText->Get(), "Reset email sent! Check your inbox.");
    EXPECT_EQ(screen->forgotStatusText->color, screen->sentColor);
}

TEST_F(AuthPanel, AFailedLoginLandsOnTheLoginFormWithNothingOverIt) {
    Object& holder = Object::Create("LoadingPanel");
    // Inactive until its panel is assigned, so the overlay does not start without it. The panel is
    // a child of the holder and wakes with it.
    holder.SetActive(false);
    LoadingPanel& overlay = holder.Add<LoadingPanel>();
    overlay.panel = Object::Create("Panel", &holder);
    holder.SetActive(true);

    Press(screen->openSignupButton);
    // The automatic login begins while the sign-up form is open, so that form has to close as the
    // veil comes up.
    screen->OnAutoLoginStart();
    EXPECT_FALSE(screen->signupPanel->ActiveSelf());
    EXPECT_EQ(screen->loadingText->Get(), "Logging in...");
    screen->OnLoginProgress("Connection problem — retrying (2/3)...");
    EXPECT_EQ(screen->loadingText->Get(), "Connection problem — retrying (2/3)...");
    // Now the veil and the overlay are both up, which is the state that the error has to clear.
    overlay.Show("Loading save data...");

    screen->OnAuthError("Cannot reach the server. Please check your internet connection and try again.");
    EXPECT_FALSE(screen->IsLoading());
    EXPECT_TRUE(screen->loginPanel->ActiveSelf());
    EXPECT_FALSE(screen->signupPanel->ActiveSelf());
    EXPECT_EQ(screen->loginErrorText->Get(),
              "Cannot reach the server. Please check your internet connection and try again.");
    // The veil and the forms change as soon as the error arrives; the overlay gets sixty frames,
    // one second, to finish hiding.
    Frame(60);
    EXPECT_FALSE(overlay.IsActive()) << "the loading overlay does not stay over the error";
    EXPECT_FALSE(overlay.panel->ActiveSelf());

    // A progress message that arrives after the failure must neither raise the veil again nor
    // leave its words there for the next login.
    screen->OnLoginProgress("Slow connection — still trying (2/3)...");
    EXPECT_EQ(screen->loadingText->Get(), AuthPanelUI::RESTING_TEXT) << "progress without a veil is not shown";
}

} // namespace
} // namespace ostras
