#pragma once

#include <string>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "rules/frame/ServerGateInfo.h"

namespace ostras {

class Button;
class CirrelAuthManager;
class InputField;
class Object;
class ServerGateCheck;
class ServerGatePanel;
class Text;

/// The login scene's screen: the button that plays at once as a guest, and three forms shown one at a time (signing
/// in by e-mail, making an account, asking for a new password). It checks what was typed before anything is sent,
/// covers the forms while a sign-in runs with the progress the account manager reports, and answers the manager's
/// outcome: the game on success, the failure's text in the form it concerns, or the gate screen. When the player
/// tries again under maintenance and the gate check finds the server open, the notice goes and the sign-in that it
/// stopped goes on, or the form is there to sign in with. Every reference may be missing; what is missing is skipped.
class AuthPanelUI : public Component {
public:
    static constexpr const char* RESTING_TEXT = "Loading...";

    // Signing in by e-mail, and playing as a guest.
    Ref<Object> loginPanel;
    Ref<InputField> loginEmailField;
    Ref<InputField> loginPasswordField;
    Ref<Button> loginButton;
    Ref<Button> forgotPasswordButton;
    Ref<Button> openSignupButton;
    Ref<Button> playNowButton;
    Ref<Text> loginErrorText;

    // Making an account.
    Ref<Object> signupPanel;
    Ref<InputField> signupEmailField;
    Ref<InputField> signupPasswordField;
    Ref<InputField> signupConfirmPasswordField;
    Ref<Button> signupConfirmButton;
    Ref<Button> signupCancelButton;
    Ref<Text> signupErrorText;

    // Asking for a new password.
    Ref<Object> forgotPanel;
    Ref<InputField> forgotEmailField;
    Ref<Button> forgotSendButton;
    Ref<Button> forgotCancelButton;
    Ref<Text> forgotStatusText;

    /// Covers the forms while a sign-in runs.
    Ref<Object> loadingOverlay;
    Ref<Text> loadingText;

    Ref<ServerGatePanel> serverGatePanel;
    /// Asked again when the player tries again at the gate.
    Ref<ServerGateCheck> gateCheck;

    /// What a failure is written in, and the word that the reset mail went out.
    Color errorColor{1.0f, 0.0f, 0.0f, 1.0f};
    Color sentColor{0.0f, 1.0f, 0.0f, 1.0f};

    void OpenLoginPanel();
    void OpenSignupPanel();
    void OpenForgotPanel();

    void OnLoginPressed();
    void OnPlayNow();
    void OnSignupPressed();
    void OnForgotSend();

    void OnAuthSuccess();
    void OnAuthError(const std::string& error);
    void OnSignupError(const std::string& error);
    void OnResetSent();
    void OnResetError(const std::string& error);
    void OnAutoLoginStart();
    void OnLoginProgress(const std::string& message);
    void HandleServerGate(const ServerGateInfo& gate);
    /// The player tried again at the gate: the gate check asks the server.
    void OnGateRetry();
    /// The gate check found the way open; after a retry, the notice goes and the sign-in goes on.
    void OnGateOpen();

    bool IsLoading() const;

private:
    void OnStart() override;
    void Wire(const Ref<Button>& button, void (AuthPanelUI::*handler)());
    void Subscribe();
    void ShowLoading(bool show, const std::string& text);
    void ClearErrors();
    void SetLoginError(const std::string& message);
    void SetSignupError(const std::string& message);
    /// A failure is on screen: the game-wide loading overlay must not stay over it.
    static void TakeDownLoadingPanel();

    Ref<CirrelAuthManager> _auth;
    bool _retrying = false;
};

} // namespace ostras
