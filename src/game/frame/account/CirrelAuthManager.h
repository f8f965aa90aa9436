#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Routine.h"
#include "engine/services/Http.h"
#include "game/frame/account/CirrelOperation.h"
#include "game/frame/account/CirrelUser.h"
#include "game/frame/net/ServerManager.h"
#include "rules/frame/SaveTransfer.h"
#include "rules/frame/ServerGateInfo.h"
#include "rules/frame/ServerLogin.h"

namespace ostras {

class CirrelService;

/// Who hears how an account operation ended. The callbacks run only while `owner` lives (an empty owner is none
/// at all, and always hears); a missing callback is skipped.
struct AccountCallbacks {
    Ref<Tracked> owner;
    std::function<void()> onSuccess;
    std::function<void(std::string message)> onError;

    void Succeed() const;
    void Fail(const std::string& message) const;
};

/// The one account and session manager. It lives under the persistent holder, across scene loads, and carries
/// everything about who plays: the sign-in service and its user (a guest or an e-mail account), the ID token that
/// game requests carry, the device id, and the game server's session (its token, the hero's name, the player code).
/// A sign-in runs the whole login: the token, the server login with device takeover, the clock, the save download
/// and the shader warm-up, and ends in exactly one of OnLoginSuccess, OnLoginFailed or OnServerGate. Every sign-in
/// and token fetch is watched, so that a server that never answers becomes a clear failure after 60 s rather than
/// a screen that waits for ever.
///
/// Sign-in answers arrive on a later frame than the call, and a remembered session signs in by itself only once the
/// login screen listens (OnAutoLoginStart has a listener). Signing out drops everything that belongs to the account:
/// the server session, the record, lost settlements, and whatever listens to SignedOut.
class CirrelAuthManager : public Component {
public:
    /// One watch window, in real seconds; a sign-in is given MAX_ATTEMPTS of them.
    static constexpr double NETWORK_TIMEOUT = 20;
    static constexpr int MAX_ATTEMPTS = 3;
    /// Each login request's limit.
    static constexpr double REQUEST_TIMEOUT = 15;
    /// Real seconds times the attempt, between login attempts.
    static constexpr double RETRY_DELAY = 1.5;
    /// The countdown after taking the account over from another device.
    static constexpr int DEVICE_TAKEOVER_WAIT = 10;
    static constexpr double INIT_TIMEOUT = 15;
    /// How long the clock may take before the login goes on with the device's time.
    static constexpr double CLOCK_SYNC_WAIT = 20;
    /// The client trusts a token this long after fetching it, and renews it when less than the margin is left.
    static constexpr double TOKEN_TRUST_SECONDS = 55 * 60;
    static constexpr double TOKEN_REFRESH_MARGIN = 5 * 60;
    static constexpr const char* CONNECTION_ERROR =
        "Cannot reach the server. Please check your internet connection and try again.";

    static inline Ref<CirrelAuthManager> Instance;

    // The records of the login's requests, which the client shares with the server.
    using DeviceLoginRequest = ostras::DeviceLoginRequest;
    using ServerLoginResponse = ostras::ServerLoginResponse;
    using ServerSaveResponse = ostras::ServerSaveResponse;

    CirrelAuthManager();
    ~CirrelAuthManager() override;

    Event<> OnLoginSuccess;
    Event<std::string> OnLoginFailed;
    Event<std::string> OnSignupFailed;
    Event<> OnResetPasswordSent;
    Event<std::string> OnResetPasswordFailed;
    Event<> OnAutoLoginStart;
    Event<std::string> OnLoginProgress;
    Event<ServerGateInfo> OnServerGate;

    /// Raised whenever the player is signed out (a sign-out or a deletion). What belongs to the account and lives
    /// outside the manager and the save record (a table of floors, a cache) listens and forgets it: a component
    /// with itself as owner, a process-wide value for ever. Cleared when the engine shuts down.
    static Event<>& SignedOut();
    /// Hooks `forget` once to SignedOut and to the engine's shutdown, for a process-wide value that belongs to the
    /// account: `hooked` is the value's own flag, set here and put back at shutdown, so that the next engine hooks
    /// it again. A second call with the flag set does nothing.
    static void ForgetAtSignOut(bool& hooked, const std::function<void()>& forget);

    bool IsLoggedIn() const { return _user.has_value(); }
    bool IsInitialized() const { return _initialized; }
    std::string UserId() const { return _user ? _user->userId : std::string(); }
    std::string Email() const { return _user ? _user->email : std::string(); }
    bool IsGuest() const { return _user && _user->anonymous; }
    bool HasEmailLinked() const { return _user && !_user->email.empty(); }
    const std::string& DeviceId() const { return _deviceId; }
    const std::string& IdToken() const { return _idToken; }
    const std::string& SessionToken() const { return _sessionToken; }
    const std::string& ServerHeroName() const { return _serverHeroName; }
    const std::string& ServerUID() const { return _serverUid; }
    const std::string& ImpersonatedBy() const { return _impersonatedBy; }
    bool IsImpersonating() const { return !_impersonatedBy.empty(); }

    /// The play-now button: a guest.
    void LoginAnonymous();
    void LoginWithEmail(std::string email, std::string password);
    void SignupWithEmail(std::string email, std::string password);
    void SendPasswordReset(std::string email);

    /// Makes the ID token good before a request reads it: renews it when there is none or less than 5 of its 55
    /// trusted minutes remain, waiting at most about 60 s; a failed renewal keeps the old one. At once while nobody
    /// is signed in. Safe to await from any routine: it ends early if the manager goes away.
    static Routine EnsureValidToken();

    /// Logs "[Auth] " + message and raises OnLoginProgress.
    void ReportProgress(const std::string& message);

    /// Takes the account over from the device that holds it, on its own.
    void ForceLoginOnDevice();
    /// Signs the signed-in user in to the game again, once a gate that stopped their login (maintenance) is open:
    /// a fresh token, the server login, the clock, the save, and one of the three outcomes, as at a sign-in. A
    /// failure when nobody is signed in.
    void ResumeLogin();

    // What the settings panel and the gate screen change.
    void LinkEmailToAccount(std::string email, std::string password, AccountCallbacks callbacks);
    void ChangePassword(std::string currentPassword, std::string newPassword, AccountCallbacks callbacks);
    void ReauthAndDelete(std::string password, AccountCallbacks callbacks);
    void DeleteGuestAccount(AccountCallbacks callbacks);
    /// Deletes the account at the sign-in service without waiting for its answer, which is only logged.
    void DeleteAccount();
    void Logout();

    /// The retrying sender of the three login requests: 15 s each, up to three attempts for failures without a
    /// status, waits of 1.5 s and 3 s of real time between them with their progress text, and no retry of an
    /// error status.
    static Task<HttpReply> SendWithRetries(ServerRequest request);
    /// A login refusal (503, 426 or 403) whose body is a gate: true with the gate filled, its message defaulted.
    static bool TryReadGate(const HttpReply& reply, ServerGateInfo& gate);
    /// The text for the player of a failed service operation: the first of the service's own errors decides.
    static std::string GetCirrelError(const std::vector<CirrelError>& errors);
    /// The text of `sessionToken` in a login reply replaced, for the log.
    static std::string MaskedSessionToken(const std::string& replyText);

private:
    enum class SignInKind { Guest, Email, Signup };

    void OnCreate() override;
    void OnStart() override;

    // Start-up, sign-in and token.
    void InitializeCirrel();
    Routine StartUpRoutine(CirrelAction check, std::shared_ptr<bool> isDone);
    Routine CirrelInitTimeout(double seconds, std::shared_ptr<bool> isDone);
    void BeginSignIn(SignInKind kind, CirrelOperation<CirrelUser> operation);
    void RaiseSignInFailure(SignInKind kind, const std::string& message);
    Routine SignInAnswer(SignInKind kind, CirrelOperation<CirrelUser> operation, std::shared_ptr<bool> settled);
    Routine CallbackWatchdog(std::function<bool()> isSettled, std::function<void()> markSettled,
                             std::function<void(std::string)> onFailed, std::string label);
    static Routine AwaitTaskWithRetries(std::function<bool()> isCompleted, std::string label,
                                        std::function<void()> onTimeout);
    Routine FetchTokenAndSync();
    bool TokenStillGood() const;
    Routine PasswordResetRoutine(std::string email);
    std::string GetDeviceId();

    // The server login.
    ServerRequest LoginRequest(bool force, std::string label) const;
    Routine ServerLogin();
    Routine ForceLoginCoroutine();
    Routine FinishLogin(bool forced);
    Task<bool> LoadSaveFromServer();
    void FailLogin(const std::string& message);
    void AdoptSession(const ServerLoginResponse& response);
    void ReportIdentityToAnalytics();

    // Account operations.
    Routine LinkRoutine(std::string email, CirrelOperation<CirrelUser> operation, AccountCallbacks callbacks);
    Routine ChangePasswordRoutine(std::string newPassword, CirrelAction reauthentication, AccountCallbacks callbacks);
    Routine DeleteRoutine(std::optional<CirrelAction> reauthentication, AccountCallbacks callbacks);
    Routine DeleteAnswer(CirrelAction deletion);
    /// What a sign-out or deletion leaves behind: nothing of the account.
    void ForgetAccount();

    std::unique_ptr<CirrelService> _auth;
    std::optional<CirrelUser> _user;
    bool _initialized = false;
    std::string _idToken;
    /// UTC seconds at which the token stops being trusted; 0 while unknown.
    double _tokenExpiry = 0;
    std::string _deviceId;
    std::string _sessionToken;
    std::string _serverHeroName;
    std::string _serverUid;
    std::string _impersonatedBy;
};

} // namespace ostras
