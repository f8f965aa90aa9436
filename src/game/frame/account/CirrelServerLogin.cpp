/*
 * Carries a sign-in from the first server request to OnLoginSuccess, on routines of the manager.
 * ServerLogin and the takeover post to the same path and differ in the force flag; both store the
 * session in the manager's fields and meet in FinishLogin, which handles the clock, the save and
 * the warm-up in that order. A failed request or an unreadable reply raises its outcome where it
 * is found, so the callers above it only return. The requests carry the current ID token, which is
 * why ResumeLogin starts with the token fetch.
 */
#include "base/Log.h"
#include "engine/scene/Time.h"
#include "engine/services/Services.h"
#include "game/frame/AnalyticsManager.h"
#include "game/frame/ServerTimeManager.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/account/LoginPartners.h"
#include "rules/frame/SaveTransfer.h"
#include "rules/frame/ServerLogin.h"

// The game server's half of a sign-in: the device logs in, takes the account over from another device when it
// must, and downloads the save.
namespace ostras {
namespace {

void ShowOverlay(const std::string& status) {
    if (auto overlay = LoginOverlay::Instance) overlay->Show(status);
}

void SetOverlay(float progress, const std::string& status) {
    if (auto overlay = LoginOverlay::Instance) overlay->SetProgress(progress, status);
}

void HideOverlay() {
    if (auto overlay = LoginOverlay::Instance) overlay->Hide();
}

// The comparison is exact: "{}" counts as no save, while "{ }" with a space inside counts as one
// that must load.
bool IsNoSave(const std::string& saveData) {
    return saveData.empty() || saveData == "{}" || saveData == "null";
}

} // namespace

Task<HttpReply> CirrelAuthManager::SendWithRetries(ServerRequest request) {
    // These settings overwrite whatever the caller put in the request.
    request.timeoutSeconds = REQUEST_TIMEOUT;
    request.attempts = MAX_ATTEMPTS;
    request.retryDelaySeconds = RETRY_DELAY;
    request.tag = "[Auth]";
    request.onRetry = [](int next, int of) {
        if (auto manager = Instance)
            manager->ReportProgress(fmt::format("Connection problem — retrying ({}/{})...", next, of));
    };
    return ServerManager::Send(std::move(request));
}

// Clears the gate first and fills it only after the last check, so it stays empty on false. A 500,
// or a 503 with an empty body, gives false, and ServerLogin then reports a plain connection error.
bool CirrelAuthManager::TryReadGate(const HttpReply& reply, ServerGateInfo& gate) {
    gate = {};
    if (reply.Status() != 503 && reply.Status() != 426 && reply.Status() != 403) return false;
    if (reply.Text().empty()) return false;
    Result<ServerGateInfo> read = json::Read<ServerGateInfo>(reply.Text());
    if (!read) {
        log::Warning("[Auth] Could not parse gate response: {}", read.error);
        return false;
    }
    if (read->status.empty()) return false;
    if (read->message.empty()) {
        read->message = read->IsUpdateRequired() ? "A new version is required to continue."
                        : read->IsBanned()       ? "This account has been suspended."
                                                 : "The server is temporarily unavailable.";
    }
    gate = *std::move(read);
    return true;
}

// Text that is no JSON object is logged by its size alone, since a token inside it could not be
// found and masked. {"sessionToken":"abc","uid":"7"} keeps its uid and shows *** for the token; a
// null token stays null, so the log still tells that none was given.
std::string CirrelAuthManager::MaskedSessionToken(const std::string& replyText) {
    Result<json::Value> reply = json::Parse(replyText);
    if (!reply || !reply->IsObject()) return fmt::format("({} bytes that are no JSON object)", replyText.size());
    if (const json::Value* token = reply->Find("sessionToken"); token && !token->IsNull())
        reply->Set("sessionToken", "***");
    Result<std::string> masked = json::Write(*reply);
    return masked ? *std::move(masked) : std::string("(unwritable)");
}

ServerRequest CirrelAuthManager::LoginRequest(bool force, std::string label) const {
    Result<std::string> body = json::Write(
        DeviceLoginRequest{.deviceId = _deviceId, .force = force, .appVersion = Services::Device().Version()});
    return {.method = HttpMethod::Post,
            .path = "/auth/login",
            .body = body ? *std::move(body) : std::string(),
            .token = TokenUse::Current,
            .label = std::move(label)};
}

void CirrelAuthManager::FailLogin(const std::string& message) {
    // Whatever the overlay covered would stay hidden under it for good.
    HideOverlay();
    OnLoginFailed.Raise(message);
}

void CirrelAuthManager::AdoptSession(const ServerLoginResponse& response) {
    // An empty field keeps the value already held, so a reply without the hero's name does not
    // erase it.
    if (!response.sessionToken.empty()) _sessionToken = response.sessionToken;
    if (!response.heroName.empty()) _serverHeroName = response.heroName;
    if (!response.uid.empty()) _serverUid = response.uid;
}

Routine CirrelAuthManager::ServerLogin() {
    // Each session hears its own verdicts: a kick keeps the save system, and with it what it was told before.
    if (auto saves = AccountSaves::Instance) saves->ClearVerdicts();
    HttpReply reply = co_await SendWithRetries(LoginRequest(false, "Server login"));
    if (!reply.Succeeded()) {
        // A gate is an outcome of its own: OnLoginFailed is not raised as well, and _user is left
        // alone so that ResumeLogin can carry on.
        ServerGateInfo gate;
        if (TryReadGate(reply, gate)) {
            log::Info("[Auth] Server gate: {} — {}", gate.status, gate.message);
            HideOverlay();
            OnServerGate.Raise(gate);
            co_return;
        }
        FailLogin(CONNECTION_ERROR);
        co_return;
    }
    log::Info("[Auth] Server response: {}", MaskedSessionToken(reply.Text()));
    Result<ServerLoginResponse> response = json::Read<ServerLoginResponse>(reply.Text());
    if (!response) {
        log::Warning("[Auth] Could not read the login reply: {}", response.error);
        FailLogin(CONNECTION_ERROR);
        co_return;
    }
    // Nothing of this reply is adopted: the session comes from the takeover's reply, and the
    // takeover raises the outcome.
    if (response->deviceConflict) {
        log::Info("[Auth] Device conflict — taking over from the other device");
        co_await ForceLoginCoroutine();
        co_return;
    }
    AdoptSession(*response);
    // Assigned even when empty, unlike the fields in AdoptSession, so that an ordinary login
    // clears the mark of an earlier support session. FinishLogin must come after it, because the
    // analytics report there reads it.
    _impersonatedBy = response->impersonatedBy;
    if (IsImpersonating())
        log::Warning(
            "[Auth] SUPPORT SESSION — signed in as {} ({}) by GM {}. This account belongs to a real player; "
            "anything you do is saved to it.",
            _serverHeroName, _serverUid, _impersonatedBy);
    co_await FinishLogin(false);
}

void CirrelAuthManager::ResumeLogin() {
    if (!_user || !_auth) {
        OnLoginFailed.Raise("Not signed in");
        return;
    }
    log::Info("[Auth] Resuming the login of {}", _user->userId);
    StartRoutine(FetchTokenAndSync());
}

void CirrelAuthManager::ForceLoginOnDevice() {
    StartRoutine(ForceLoginCoroutine());
}

Routine CirrelAuthManager::ForceLoginCoroutine() {
    log::Info("[Auth] ForceLoginCoroutine started");
    ServerRequest request = LoginRequest(true, "Force login");
    log::Info("[Auth] Force login request → {}{}", ServerManager::BaseUrl(), request.path);
    HttpReply reply = co_await SendWithRetries(std::move(request));
    // A takeover reads no gate: whatever stops it, the player can only try again.
    if (!reply.Succeeded()) {
        FailLogin(CONNECTION_ERROR);
        co_return;
    }
    const std::string text = reply.Text();
    log::Info("[Auth] Force login response: {}", MaskedSessionToken(text));
    Result<ServerLoginResponse> response = json::Read<ServerLoginResponse>(text);
    if (!response) {
        log::Warning("[Auth] Could not read the takeover reply: {}", response.error);
        FailLogin(CONNECTION_ERROR);
        co_return;
    }
    // The other device learns of it when its next upload is refused.
    for (int second = DEVICE_TAKEOVER_WAIT; second >= 1; --second) {
        // Ten waits of one real second each, showing 10s down to 1s; the reply's session is
        // adopted only after them.
        ShowOverlay(fmt::format("Signing out the other device… {}s", second));
        co_await WaitRealSeconds(1);
    }
    ShowOverlay("Syncing data...");
    AdoptSession(*response);
    co_await FinishLogin(true);
}

Routine CirrelAuthManager::FinishLogin(bool forced) {
    if (!forced) ShowOverlay("Syncing data...");
    SetOverlay(0.2f, "Syncing time...");
    if (Ref<ServerTimeManager> clock = ServerTimeManager::Instance) {
        // Shared with the callback because the answer may arrive after the wait has given up, when
        // a plain local flag would be gone.
        auto synced = std::make_shared<bool>(false);
        clock->SyncTime([synced] { *synced = true; });
        for (double waited = 0; !*synced && waited < CLOCK_SYNC_WAIT; waited += Time::RealDelta()) co_await WaitFrame();
        if (!*synced) log::Warning("[Auth] Time sync timed out — continuing with device time");
    }
    SetOverlay(0.5f, "Loading save data...");
    // On false the failure has already been raised inside; raising it here too would give one
    // login two outcomes.
    if (!co_await LoadSaveFromServer()) co_return;
    SetOverlay(0.9f, "Preparing game...");
    if (Ref<LoginWarmup> warmup = LoginWarmup::Instance) {
        auto warmed = std::make_shared<bool>(false);
        warmup->WarmAll(0.9f, 0.98f, [warmed] { *warmed = true; });
        // The wait also ends when the warm-up component goes away, since its callback might then
        // never come.
        co_await WaitUntil([warmed, warmup] { return *warmed || !warmup; });
    }
    ReportIdentityToAnalytics();
    OnLoginSuccess.Raise();
}

Task<bool> CirrelAuthManager::LoadSaveFromServer() {
    HttpReply reply = co_await SendWithRetries(
        {.method = HttpMethod::Get, .path = "/player/load", .token = TokenUse::Current, .label = "Load save"});
    if (!reply.Succeeded()) {
        FailLogin(CONNECTION_ERROR);
        co_return false;
    }
    Result<ServerSaveResponse> response = json::Read<ServerSaveResponse>(reply.Text());
    if (!response) {
        log::Warning("[Auth] Parse save failed: {}", response.error);
        FailLogin(CONNECTION_ERROR);
        co_return false;
    }
    // An account without a save still passes through LoadFromServer, but the answer is then
    // ignored: with "{}" the login goes on even if the call returns false or there is no save
    // system, while any other text must load.
    const bool none = IsNoSave(response->saveData);
    Ref<AccountSaves> saves = AccountSaves::Instance;
    const bool loaded = saves && saves->LoadFromServer(response->saveData);
    if (!loaded && !none) {
        // Nothing is made over a record that is stored but could not be taken.
        log::Warning("[Auth] {}", saves ? "The downloaded save was refused" : "No save system to take the download");
        FailLogin(CONNECTION_ERROR);
        co_return false;
    }
    co_return true;
}

void CirrelAuthManager::ReportIdentityToAnalytics() {
    // In a support session the uid is the player's but the person playing is not, so the id is not
    // reported.
    if (IsImpersonating() || _serverUid.empty()) return;
    if (auto analytics = AnalyticsManager::Instance) analytics->SetPlayerId(_serverUid);
}

} // namespace ostras
