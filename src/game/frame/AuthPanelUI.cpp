/*
 * Drives the login screen: button handlers check the typed text, raise the loading overlay and
 * call the account manager, whose events later come back to the handlers that lower the overlay
 * and show the outcome. The three forms share that overlay and are switched by hiding the other
 * two. A server gate interrupts this path, and a retry flag decides whether a later gate-open
 * event may resume the sign-in.
 */
#include "game/frame/AuthPanelUI.h"

#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/frame/LoadingPanel.h"
#include "game/frame/LoginManager.h"
#include "game/frame/ServerGateCheck.h"
#include "game/frame/ServerGatePanel.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "rules/frame/SignIn.h"

namespace ostras {
namespace {

// A missing field reads as empty text, so the checks below treat it as not filled in.
std::string Typed(const Ref<InputField>& field) {
    return field ? field->Get() : std::string();
}

/// An address with the spaces around it gone, as a player means it.
std::string TypedAddress(const Ref<InputField>& field) {
    return std::string(utf8::Trimmed(Typed(field)));
}

} // namespace

void AuthPanelUI::OnStart() {
    _auth = CirrelAuthManager::Instance;
    Wire(loginButton, &AuthPanelUI::OnLoginPressed);
    Wire(forgotPasswordButton, &AuthPanelUI::OpenForgotPanel);
    Wire(openSignupButton, &AuthPanelUI::OpenSignupPanel);
    Wire(playNowButton, &AuthPanelUI::OnPlayNow);
    Wire(signupConfirmButton, &AuthPanelUI::OnSignupPressed);
    Wire(signupCancelButton, &AuthPanelUI::OpenLoginPanel);
    Wire(forgotSendButton, &AuthPanelUI::OnForgotSend);
    Wire(forgotCancelButton, &AuthPanelUI::OpenLoginPanel);
    // The screen is put in its resting state before any event can arrive, so that a sign-in
    // starting during Subscribe is not covered up again by the login form.
    ShowLoading(false, RESTING_TEXT);
    OpenLoginPanel();
    // Last, since a remembered session signs in by itself once someone listens.
    Subscribe();
}

// One helper serves all the buttons by taking the handler as a member pointer; a button missing
// from the scene is passed over.
void AuthPanelUI::Wire(const Ref<Button>& button, void (AuthPanelUI::*handler)()) {
    if (button) button->OnClick.Subscribe(this, [this, handler] { (this->*handler)(); });
}

void AuthPanelUI::Subscribe() {
    if (serverGatePanel) serverGatePanel->OnRetry.Subscribe(this, [this] { OnGateRetry(); });
    if (gateCheck) gateCheck->OnGateOpen.Subscribe(this, [this] { OnGateOpen(); });
    // The gate events above do not depend on the account manager, so they are connected even
    // without one.
    if (!_auth) return;
    _auth->OnLoginSuccess.Subscribe(this, [this] { OnAuthSuccess(); });
    _auth->OnLoginFailed.Subscribe(this, [this](const std::string& error) { OnAuthError(error); });
    _auth->OnSignupFailed.Subscribe(this, [this](const std::string& error) { OnSignupError(error); });
    _auth->OnResetPasswordSent.Subscribe(this, [this] { OnResetSent(); });
    _auth->OnResetPasswordFailed.Subscribe(this, [this](const std::string& error) { OnResetError(error); });
    _auth->OnLoginProgress.Subscribe(this, [this](const std::string& message) { OnLoginProgress(message); });
    // Gate news is only listened for when there is a panel to show it on.
    if (serverGatePanel)
        _auth->OnServerGate.Subscribe(this, [this](const ServerGateInfo& gate) { HandleServerGate(gate); });
    _auth->OnAutoLoginStart.Subscribe(this, [this] { OnAutoLoginStart(); });
}

void AuthPanelUI::OpenLoginPanel() {
    ShowLoading(false, RESTING_TEXT);
    SetShown(loginPanel, true);
    SetShown(signupPanel, false);
    SetShown(forgotPanel, false);
    ClearErrors();
}

void AuthPanelUI::OpenSignupPanel() {
    SetShown(loginPanel, false);
    SetShown(signupPanel, true);
    SetShown(forgotPanel, false);
    ClearErrors();
}

void AuthPanelUI::OpenForgotPanel() {
    SetShown(loginPanel, false);
    SetShown(signupPanel, false);
    SetShown(forgotPanel, true);
    // Carries over the address from the login form, replacing whatever this field held from an
    // earlier visit.
    if (forgotEmailField) forgotEmailField->SetText(Typed(loginEmailField));
    WriteText(forgotStatusText, "");
}

void AuthPanelUI::OnLoginPressed() {
    const std::string email = TypedAddress(loginEmailField);
    // Only the address is trimmed; spaces around a password are part of it and are sent as typed.
    const std::string password = Typed(loginPasswordField);
    if (email.empty() || password.empty()) {
        SetLoginError("Enter email and password");
        return;
    }
    // The overlay stays up after this method returns; the success, failure or gate handler takes
    // it down.
    ShowLoading(true, "Logging in...");
    if (_auth) _auth->LoginWithEmail(email, password);
}

void AuthPanelUI::OnPlayNow() {
    ShowLoading(true, "Starting...");
    if (_auth) _auth->LoginAnonymous();
}

void AuthPanelUI::OnSignupPressed() {
    const std::string email = TypedAddress(signupEmailField);
    const std::string password = Typed(signupPasswordField);
    if (email.empty()) {
        SetSignupError("Enter email");
        return;
    }
    // The checks stop at the first failure: with an address given, "abc" typed in both password
    // fields reports the length, and two long but different passwords report the mismatch.
    if (utf8::Length(password) < MIN_PASSWORD_LENGTH) {
        SetSignupError("Password must be at least 6 characters");
        return;
    }
    if (Typed(signupConfirmPasswordField) != password) {
        SetSignupError("Passwords do not match");
        return;
    }
    ShowLoading(true, "Creating account...");
    if (_auth) _auth->SignupWithEmail(email, password);
}

void AuthPanelUI::OnForgotSend() {
    const std::string email = TypedAddress(forgotEmailField);
    if (email.empty()) {
        WriteText(forgotStatusText, "Enter your email");
        return;
    }
    // No overlay is raised for a reset; its outcome is written under the form by OnResetSent or
    // OnResetError.
    if (_auth) _auth->SendPasswordReset(email);
}

// New accounts arrive here as well: Subscribe connects a failure event for sign-up but no success
// event of its own.
void AuthPanelUI::OnAuthSuccess() {
    ShowLoading(false, RESTING_TEXT);
    log::Info("[AuthUI] Login/Signup success — proceeding to game");
    if (LoginManager* login = World::FindFirst<LoginManager>()) login->ProceedToGame();
}

void AuthPanelUI::OnAuthError(const std::string& error) {
    TakeDownLoadingPanel();
    ShowLoading(false, RESTING_TEXT);
    // Must come before the error is written, because opening the form clears both error texts.
    OpenLoginPanel();
    SetLoginError(error);
}

// Unlike a login failure this opens no other form, so the player stays on the sign-up form with
// the entries still there to correct.
void AuthPanelUI::OnSignupError(const std::string& error) {
    TakeDownLoadingPanel();
    ShowLoading(false, RESTING_TEXT);
    SetSignupError(error);
}

void AuthPanelUI::OnResetSent() {
    WriteText(forgotStatusText, "Reset email sent! Check your inbox.", sentColor);
}

void AuthPanelUI::OnResetError(const std::string& error) {
    WriteText(forgotStatusText, error, errorColor);
}

void AuthPanelUI::OnAutoLoginStart() {
    SetShown(loginPanel, false);
    SetShown(signupPanel, false);
    ShowLoading(true, "Logging in...");
}

void AuthPanelUI::OnLoginProgress(const std::string& message) {
    // A message that comes after the overlay is down is dropped, so it cannot replace the resting
    // text.
    if (IsLoading()) WriteText(loadingText, message);
}

void AuthPanelUI::HandleServerGate(const ServerGateInfo& gate) {
    TakeDownLoadingPanel();
    ShowLoading(false, RESTING_TEXT);
    if (serverGatePanel) serverGatePanel->Show(gate);
}

void AuthPanelUI::OnGateRetry() {
    // Set before the check is asked, since OnGateOpen does nothing without it, and the branch
    // below calls that directly.
    _retrying = true;
    if (gateCheck) {
        gateCheck->Recheck();
    } else {
        // Nobody to ask first: the server login asks the same.
        OnGateOpen();
    }
}

void AuthPanelUI::OnGateOpen() {
    // The first check as the screen opens finds nothing to take down.
    if (!_retrying) return;
    // Cleared at once so that one retry is used up by one opening; a later gate-open event then
    // leaves the screen alone.
    _retrying = false;
    if (serverGatePanel) serverGatePanel->Hide();
    // Being logged in here means the account step was done before the gate closed, so the sign-in
    // resumes without asking for the password again. Otherwise the login form is opened.
    if (_auth && _auth->IsLoggedIn()) {
        // The gate stopped this player's sign-in: it goes on, and ends as a sign-in does.
        SetShown(loginPanel, false);
        SetShown(signupPanel, false);
        SetShown(forgotPanel, false);
        ShowLoading(true, "Logging in...");
        _auth->ResumeLogin();
        return;
    }
    OpenLoginPanel();
}

// The overlay itself is the state; no flag is kept beside it. Without an overlay this is false and
// progress messages are ignored.
bool AuthPanelUI::IsLoading() const {
    return loadingOverlay && loadingOverlay->ActiveSelf();
}

void AuthPanelUI::ShowLoading(bool show, const std::string& text) {
    SetShown(loadingOverlay, show);
    WriteText(loadingText, text);
}

void AuthPanelUI::ClearErrors() {
    WriteText(loginErrorText, "");
    WriteText(signupErrorText, "");
}

void AuthPanelUI::SetLoginError(const std::string& message) {
    WriteText(loginErrorText, message, errorColor);
}

void AuthPanelUI::SetSignupError(const std::string& message) {
    WriteText(signupErrorText, message, errorColor);
}

void AuthPanelUI::TakeDownLoadingPanel() {
    // This is the shared LoadingPanel, not this screen's own `loadingOverlay`, which ShowLoading
    // handles. It is hidden only if it exists and is active.
    if (auto overlay = LoadingPanel::Instance; overlay && overlay->IsActive()) overlay->Hide();
}

} // namespace ostras
