#include "game/frame/account/CirrelAuthManager.h"

#include "base/Guid.h"
#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/services/Services.h"
#include "game/frame/GameSettings.h"
#include "game/frame/account/CirrelService.h"

namespace ostras {
namespace {

constexpr const char* DEVICE_ID_KEY = "DeviceId";

struct SignOutListeners {
    Event<> event;
    bool clearAtShutdown = false;
};

std::string KindName(AuthErrorKind kind) {
    auto value = static_cast<int64_t>(kind);
    std::optional<std::string_view> name = JsonEnumNames(kind).NameOf(value);
    return fmt::format("{} ({})", name ? *name : std::string_view("Unknown"), value);
}

std::string SlowConnection(int attempt) {
    return fmt::format("Slow connection — still trying ({}/{})...", attempt + 1, CirrelAuthManager::MAX_ATTEMPTS);
}

} // namespace

void AccountCallbacks::Succeed() const {
    if (owner.Id() != 0 && !owner) return;
    if (onSuccess) onSuccess();
}

void AccountCallbacks::Fail(const std::string& message) const {
    if (owner.Id() != 0 && !owner) return;
    if (onError) onError(message);
}

CirrelAuthManager::CirrelAuthManager() = default;
CirrelAuthManager::~CirrelAuthManager() = default;

Event<>& CirrelAuthManager::SignedOut() {
    static SignOutListeners listeners;
    if (!listeners.clearAtShutdown) {
        listeners.clearAtShutdown = true;
        Engine::AtShutdown([] {
            listeners.event.Clear();
            listeners.clearAtShutdown = false;
        });
    }
    return listeners.event;
}

void CirrelAuthManager::ForgetAtSignOut(bool& hooked, const std::function<void()>& forget) {
    if (hooked) return;
    hooked = true;
    SignedOut().SubscribeForever(forget);
    Engine::AtShutdown([&hooked, forget] {
        forget();
        hooked = false;
    });
}

void CirrelAuthManager::OnCreate() {
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
    _deviceId = GetDeviceId();
}

void CirrelAuthManager::OnStart() {
    if (Instance.Get() == this) InitializeCirrel();
}

void CirrelAuthManager::ReportProgress(const std::string& message) {
    log::Info("[Auth] {}", message);
    OnLoginProgress.Raise(message);
}

// ---- Start-up ----

void CirrelAuthManager::InitializeCirrel() {
    log::Info("[Auth] Initializing Cirrel...");
    _auth = std::make_unique<CirrelService>(*this);
    auto isDone = std::make_shared<bool>(false);
    CirrelAction check = _auth->CheckDependencies();
    StartRoutine(CirrelInitTimeout(INIT_TIMEOUT, isDone));
    StartRoutine(StartUpRoutine(check, isDone));
}

Routine CirrelAuthManager::StartUpRoutine(CirrelAction check, std::shared_ptr<bool> isDone) {
    co_await WaitUntil([check] { return check.IsCompleted(); });
    *isDone = true;
    if (check.IsFaulted()) {
        const std::string status = check.Errors().empty() ? "Unknown" : check.Errors().front().message;
        log::Error("[Auth] Cirrel init failed: {}", status);
        OnLoginFailed.Raise(fmt::format("Cirrel unavailable: {}", status));
        co_return;
    }
    _initialized = true;
    log::Info("[Auth] Cirrel initialized");
    const std::optional<CirrelUser>& remembered = _auth->CurrentUser();
    if (!remembered) co_return;
    _user = *remembered;
    const std::string userId = remembered->userId;
    log::Info("[Auth] Existing session found: {}", _user->email);
    // The login screen hears how the automatic sign-in goes only once it has subscribed.
    co_await WaitUntil([this] { return OnAutoLoginStart.ListenerCount() > 0; });
    if (!_user || _user->userId != userId) co_return;
    OnAutoLoginStart.Raise();
    co_await FetchTokenAndSync();
}

Routine CirrelAuthManager::CirrelInitTimeout(double seconds, std::shared_ptr<bool> isDone) {
    for (double waited = 0; waited < seconds; waited += Time::RealDelta()) {
        if (*isDone) co_return;
        co_await WaitFrame();
    }
    if (*isDone || _initialized) co_return;
    log::Error("[Auth] Cirrel init timeout — Google Play Services may be outdated");
    OnLoginFailed.Raise("Connection timeout. Please check Google Play Services is up to date.");
}

// ---- Sign-in ----

void CirrelAuthManager::LoginAnonymous() {
    if (!_initialized) {
        OnLoginFailed.Raise("Cirrel not ready");
        return;
    }
    BeginSignIn(SignInKind::Guest, _auth->SignInAnonymously());
}

void CirrelAuthManager::LoginWithEmail(std::string email, std::string password) {
    if (!_initialized) {
        OnLoginFailed.Raise("Cirrel not ready");
        return;
    }
    if (email.empty() || password.empty()) {
        OnLoginFailed.Raise("Email and password required");
        return;
    }
    BeginSignIn(SignInKind::Email, _auth->SignInWithEmail(std::move(email), std::move(password)));
}

void CirrelAuthManager::SignupWithEmail(std::string email, std::string password) {
    if (!_initialized) {
        OnSignupFailed.Raise("Cirrel not ready");
        return;
    }
    if (email.empty() || password.empty()) {
        OnSignupFailed.Raise("Email and password required");
        return;
    }
    BeginSignIn(SignInKind::Signup, _auth->CreateUserWithEmail(std::move(email), std::move(password)));
}

void CirrelAuthManager::RaiseSignInFailure(SignInKind kind, const std::string& message) {
    if (kind == SignInKind::Signup) {
        OnSignupFailed.Raise(message);
    } else {
        OnLoginFailed.Raise(message);
    }
}

void CirrelAuthManager::BeginSignIn(SignInKind kind, CirrelOperation<CirrelUser> operation) {
    // The answer and the watch share the flag; whichever sets it first decides, and either may outlive the other.
    auto settled = std::make_shared<bool>(false);
    std::string label = kind == SignInKind::Guest   ? "Guest sign-in"
                        : kind == SignInKind::Email ? "Email sign-in"
                                                    : "Email signup";
    StartRoutine(CallbackWatchdog([settled] { return *settled; }, [settled] { *settled = true; },
                                  [this, kind](const std::string& message) { RaiseSignInFailure(kind, message); },
                                  std::move(label)));
    StartRoutine(SignInAnswer(kind, operation, settled));
}

Routine CirrelAuthManager::SignInAnswer(SignInKind kind, CirrelOperation<CirrelUser> operation,
                                        std::shared_ptr<bool> settled) {
    co_await WaitUntil([operation] { return operation.IsCompleted(); });
    if (*settled) co_return;
    *settled = true;
    if (operation.IsFaulted()) {
        const std::string message = GetCirrelError(operation.Errors());
        switch (kind) {
            case SignInKind::Guest: log::Warning("[Auth] Anonymous login failed: {}", message); break;
            case SignInKind::Email: log::Warning("[Auth] Login failed: {}", message); break;
            case SignInKind::Signup: log::Warning("[Auth] Signup failed: {}", message); break;
        }
        RaiseSignInFailure(kind, message);
        co_return;
    }
    _user = operation.Value();
    switch (kind) {
        case SignInKind::Guest: log::Info("[Auth] Anonymous login success: {}", _user->userId); break;
        case SignInKind::Email: log::Info("[Auth] Login success: {}", _user->email); break;
        case SignInKind::Signup: log::Info("[Auth] Signup success: {}", _user->email); break;
    }
    co_await FetchTokenAndSync();
}

Routine CirrelAuthManager::CallbackWatchdog(std::function<bool()> isSettled, std::function<void()> markSettled,
                                            std::function<void(std::string)> onFailed, std::string label) {
    for (int attempt = 1; attempt <= MAX_ATTEMPTS; ++attempt) {
        for (double waited = 0; waited < NETWORK_TIMEOUT; waited += Time::RealDelta()) {
            if (isSettled()) co_return;
            co_await WaitFrame();
        }
        if (isSettled()) co_return;
        if (attempt < MAX_ATTEMPTS) {
            log::Warning("[Auth] {} no response after {:.0f}s (attempt {}/{})", label, attempt * NETWORK_TIMEOUT,
                         attempt, MAX_ATTEMPTS);
            ReportProgress(SlowConnection(attempt));
        }
    }
    markSettled();
    log::Error("[Auth] {} timed out after {:.0f}s — no response from Cirrel.", label, MAX_ATTEMPTS * NETWORK_TIMEOUT);
    onFailed(CONNECTION_ERROR);
}

Routine CirrelAuthManager::AwaitTaskWithRetries(std::function<bool()> isCompleted, std::string label,
                                                std::function<void()> onTimeout) {
    for (int attempt = 1; attempt <= MAX_ATTEMPTS; ++attempt) {
        for (double waited = 0;; waited += Time::RealDelta()) {
            if (isCompleted()) {
                if (attempt > 1)
                    log::Info("[Auth] {} completed on attempt {} (~{:.0f}s)", label, attempt,
                              waited + (attempt - 1) * NETWORK_TIMEOUT);
                co_return;
            }
            if (waited >= NETWORK_TIMEOUT) break;
            co_await WaitFrame();
        }
        if (attempt < MAX_ATTEMPTS) {
            log::Warning("[Auth] {} still pending after {:.0f}s (attempt {}/{})", label, attempt * NETWORK_TIMEOUT,
                         attempt, MAX_ATTEMPTS);
            if (auto manager = Instance) manager->ReportProgress(SlowConnection(attempt));
        }
    }
    log::Error("[Auth] {} gave up after {:.0f}s.", label, MAX_ATTEMPTS * NETWORK_TIMEOUT);
    onTimeout();
}

// ---- The ID token ----

bool CirrelAuthManager::TokenStillGood() const {
    return !_idToken.empty() && _tokenExpiry > 0 && Services::Clock().UtcNow() + TOKEN_REFRESH_MARGIN < _tokenExpiry;
}

Routine CirrelAuthManager::FetchTokenAndSync() {
    CirrelOperation<std::string> token = _auth->GetIdToken(true);
    auto timedOut = std::make_shared<bool>(false);
    co_await AwaitTaskWithRetries([token] { return token.IsCompleted(); }, "TokenAsync",
                                  [timedOut] { *timedOut = true; });
    if (*timedOut) {
        OnLoginFailed.Raise(CONNECTION_ERROR);
        co_return;
    }
    if (token.IsFaulted()) {
        log::Warning("[Auth] TokenAsync faulted: {}", token.Errors().empty() ? "" : token.Errors().front().message);
        OnLoginFailed.Raise("Failed to get auth token");
        co_return;
    }
    _idToken = token.Value();
    _tokenExpiry = Services::Clock().UtcNow() + TOKEN_TRUST_SECONDS;
    log::Info("[Auth] Token obtained");
    co_await ServerLogin();
}

Routine CirrelAuthManager::EnsureValidToken() {
    Ref<CirrelAuthManager> manager = Instance;
    if (!manager || !manager->IsLoggedIn() || !manager->_auth || manager->TokenStillGood()) co_return;
    CirrelOperation<std::string> token = manager->_auth->GetIdToken(true);
    auto timedOut = std::make_shared<bool>(false);
    co_await AwaitTaskWithRetries([manager, token] { return !manager || token.IsCompleted(); }, "Token refresh",
                                  [timedOut] { *timedOut = true; });
    if (!manager || *timedOut || !token.IsCompleted()) co_return;
    if (token.IsFaulted() || token.Value().empty()) {
        log::Warning("[Auth] Token refresh failed");
        co_return;
    }
    manager->_idToken = token.Value();
    manager->_tokenExpiry = Services::Clock().UtcNow() + TOKEN_TRUST_SECONDS;
}

// ---- Password reset ----

void CirrelAuthManager::SendPasswordReset(std::string email) {
    if (!_initialized) {
        OnResetPasswordFailed.Raise("Cirrel not ready");
        return;
    }
    if (email.empty()) {
        OnResetPasswordFailed.Raise("Email required");
        return;
    }
    StartRoutine(PasswordResetRoutine(std::move(email)));
}

Routine CirrelAuthManager::PasswordResetRoutine(std::string email) {
    // Signing in with a password nobody has tells a wrong password (the account exists) from no account at all.
    CirrelAction probe = _auth->ProbeSignIn(email, GameSettings::Current().probePassword);
    co_await WaitUntil([probe] { return probe.IsCompleted(); });
    if (!probe.IsFaulted()) {
        OnResetPasswordFailed.Raise("Unexpected error. Try again.");
        co_return;
    }
    const CirrelError* first = nullptr;
    for (const CirrelError& error : probe.Errors()) {
        if (error.kind) {
            first = &error;
            break;
        }
    }
    log::Info("[Auth] Forgot password check: code={}", first ? KindName(*first->kind) : std::string("none"));
    if (first && (*first->kind == AuthErrorKind::UserNotFound || *first->kind == AuthErrorKind::UserDisabled)) {
        OnResetPasswordFailed.Raise("Account not found");
        co_return;
    }
    CirrelAction mail = _auth->SendPasswordResetEmail(email);
    co_await WaitUntil([mail] { return mail.IsCompleted(); });
    if (mail.IsFaulted()) {
        OnResetPasswordFailed.Raise(GetCirrelError(mail.Errors()));
        co_return;
    }
    log::Info("[Auth] Password reset sent to {}", email);
    OnResetPasswordSent.Raise();
}

// ---- Errors and the device ----

std::string CirrelAuthManager::GetCirrelError(const std::vector<CirrelError>& errors) {
    if (errors.empty()) return "Unknown error";
    for (const CirrelError& error : errors) {
        if (!error.kind) continue;
        log::Info("[Auth] Cirrel error code: {}", KindName(*error.kind));
        switch (*error.kind) {
            case AuthErrorKind::InvalidCredential: return "Wrong email or password";
            case AuthErrorKind::UserDisabled: return "Account has been disabled";
            case AuthErrorKind::AccountExistsWithDifferentCredentials:
                return "Account exists with different sign-in method";
            case AuthErrorKind::EmailAlreadyInUse: return "Email already in use";
            case AuthErrorKind::RequiresRecentLogin: return "Session expired. Please login again";
            case AuthErrorKind::InvalidEmail: return "Invalid email";
            case AuthErrorKind::WrongPassword: return "Wrong password";
            case AuthErrorKind::TooManyRequests: return "Too many attempts. Try later";
            case AuthErrorKind::UserNotFound: return "Account not found";
            case AuthErrorKind::NetworkRequestFailed: return "Network error";
            case AuthErrorKind::WeakPassword: return "Password too weak (min 6 characters)";
        }
        return error.message;
    }
    return errors.front().message.empty() ? "Unknown error" : errors.front().message;
}

std::string CirrelAuthManager::GetDeviceId() {
    Preferences& preferences = Services::Preferences();
    std::string id = preferences.GetString(DEVICE_ID_KEY);
    if (!id.empty()) return id;
    id = Services::Device().Id();
    if (id.empty() || id == "n/a") id = Guid::NewV4(Services::Random()).ToString();
    preferences.SetString(DEVICE_ID_KEY, id);
    preferences.Save();
    return id;
}

} // namespace ostras
