/*
 * Keeps the player's record in memory, has listeners fill it before a save, and uploads it to the
 * server as JSON. A memory save stamps the record, counts the change and marks it dirty; an upload
 * starts at once, after a short delay that gathers requests, or from the frame timer while the
 * record is dirty. The server's answer then decides between done, retry and a verdict shown to the
 * player. The arena lock stops record writes and the settle lock holds ordinary uploads back,
 * while a settlement sends its own body and hands the reply back here. Signing out must stop the
 * running routines before the record is dropped.
 */
#include "game/frame/SaveSystem.h"

#include <utility>

#include "base/DateTime.h"
#include "base/Guid.h"
#include "base/Json.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "game/arena/ArenaManager.h"
#include "game/frame/SavedHero.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "rules/frame/SaveTransfer.h"

namespace ostras {
namespace {

constexpr int TAKEOVER_VERDICT = 409;
constexpr int BAN_VERDICT = 403;
constexpr int REFUSAL_VERDICT = 422;
constexpr int OUTDATED_VERDICT = 426;

// These statuses end an upload for good, because sending the same record again would not change
// the answer. Another error status, such as 500, is no verdict and is retried.
bool IsVerdict(int status) {
    return status == TAKEOVER_VERDICT || status == BAN_VERDICT || status == REFUSAL_VERDICT ||
           status == OUTDATED_VERDICT;
}

/// The device's own UTC time, which stamps the record (not the server-corrected one).
DateTime SaveStampTime() {
    return DateTime::FromTicks(DateTime::UNIX_EPOCH_TICKS).AddSeconds(Services::Clock().UtcNow());
}

// Blank text counts as no record. Otherwise the outer white space is cut first: for " {} \n" the
// first kept index is 1 and the last 2, so the length is 2 - 1 + 1 = 2 and "{}" remains.
bool IsNoRecordText(std::string_view json) {
    const size_t first = json.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return true;
    json = json.substr(first, json.find_last_not_of(" \t\r\n") - first + 1);
    return json == "{}" || json == "null";
}

/// The gate a refusal's body holds, or `fallback` when it holds none. A body that is no gate is logged.
ServerGateInfo VerdictGate(const std::string& body, int status, ServerGateInfo fallback) {
    if (body.empty()) return fallback;
    Result<ServerGateInfo> gate = json::Read<ServerGateInfo>(body);
    if (!gate) {
        log::Warning("[Save] {} body was not a gate payload: {}", status, gate.error);
        return fallback;
    }
    // A gate without a status is none, and would show the player nothing.
    if (!gate->IsGate()) return fallback;
    return *std::move(gate);
}

} // namespace

// The first save system stays. A later one destroys its owner and leaves the three instance
// pointers untouched, so the record in memory survives another scene's copy.
void SaveSystem::OnCreate() {
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
    SettlementSaves::Instance = this;
    AccountSaves::Instance = this;
}

// Saving

bool SaveSystem::WriteRecord() {
    // Without the readiness check, a hero that is not restored yet would put its starting values
    // over the stored progress.
    if (!_currentData || _arenaLock || PlayerNotReady()) return false;
    // The systems write their state during this call, so the stamp and the change count come after
    // it.
    OnBeforeSave.Raise(*_currentData);
    // A listener may have signed the player out.
    if (!_currentData) return false;
    _currentData->MarkUpdated(SaveStampTime());
    // An upload compares this count before and after its request to learn whether the record
    // changed meanwhile.
    ++_changes;
    return true;
}

// A refused write returns false, marks nothing dirty and raises no completion event.
bool SaveSystem::MemorySave() {
    if (!WriteRecord()) return false;
    _dirty = true;
    // Chapter and stage are stored from zero: chapter 0, stage 4 is logged as Ch.1-5.
    const PlayerSaveData& record = *_currentData;
    if (logSaves)
        log::Info("[Save] Memory: Lv.{} Ch.{}-{} Gold:{}", record.level, record.chapter + 1, record.stage + 1,
                  record.gold);
    OnSaveComplete.Raise();
    return true;
}

void SaveSystem::Save() {
    MemorySave();
}

// Each request restarts the delay, so a burst of them ends in one upload, while the state is kept
// in memory at once.
void SaveSystem::RequestSync() {
    Save();
    _pendingSyncTimer = COALESCE_DELAY;
}

void SaveSystem::SaveAndSync() {
    if (!_currentData || _arenaLock) return;
    if (_settleLock) {
        // The upload waits for the settlement; the systems' state is kept meanwhile.
        Save();
        _pendingSyncTimer = COALESCE_DELAY;
        return;
    }
    // The record stays as it is, since the hero's state must not go into it. The dirty mark leaves
    // the upload to the frame timer.
    if (PlayerNotReady()) {
        _dirty = true;
        return;
    }
    if (!WriteRecord()) return;
    // The request under way carries an older body. A second one beside it could arrive out of
    // order, so this change waits for the delayed upload.
    if (_syncing) {
        _dirty = true;
        _pendingSyncTimer = COALESCE_DELAY;
        if (logSaves) log::Info("[Save] Sync already in flight — folded in");
        OnSaveComplete.Raise();
        return;
    }
    // Cleared before the routine starts, because the routine sets it again when it cannot deliver
    // the record.
    _dirty = false;
    _syncTimer = AUTO_SYNC_INTERVAL;
    _pendingSyncTimer = -1.0f;
    const PlayerSaveData& record = *_currentData;
    if (logSaves) log::Info("[Save] Sync: Lv.{} Ch.{}-{}", record.level, record.chapter + 1, record.stage + 1);
    StartRoutine(UploadRoutine());
    // Tells listeners that the record is written in memory; the server's answer is handled later
    // in Conclude.
    OnSaveComplete.Raise();
}

// Replaces the record held so far. An empty name keeps the one the new record came with, and the
// returned reference must not be used after the record is dropped.
PlayerSaveData& SaveSystem::CreateNewSave(const std::string& heroName) {
    _currentData = PlayerSaveData::CreateNew(SaveStampTime(), Guid::NewV4(Services::Random()));
    if (!heroName.empty()) _currentData->heroName = heroName;
    if (logSaves) log::Info("[Save] New save created");
    SaveAndSync();
    return *_currentData;
}

// False means no record is held afterwards, whether the server had none or its text could not be
// parsed. The previous record goes in both cases, so it cannot be taken for the loaded one.
bool SaveSystem::LoadFromServer(const std::string& json) {
    if (IsNoRecordText(json)) {
        log::Info("[Save] Server has no save — new player");
        _currentData.reset();
        return false;
    }
    Result<PlayerSaveData> record = json::Read<PlayerSaveData>(json);
    if (!record) {
        log::Warning("[Save] Parse failed: {}", record.error);
        _currentData.reset();
        return false;
    }
    _currentData = *std::move(record);
    // The record now equals the server's, so there is nothing to upload.
    _dirty = false;
    if (logSaves)
        log::Info("[Save] Loaded from server: Lv.{} Ch.{}-{}", _currentData->level, _currentData->chapter + 1,
                  _currentData->stage + 1);
    OnLoadComplete.Raise();
    return true;
}

// Drops the listeners of these three events too, so whoever fills the record before a save must
// subscribe again. Listeners of the verdict and connection events stay.
void SaveSystem::DeleteSave() {
    _currentData.reset();
    _dirty = false;
    OnBeforeSave.Clear();
    OnSaveComplete.Clear();
    OnLoadComplete.Clear();
    if (logSaves) log::Info("[Save] Save cleared + events reset");
}

// Each of these notices is raised once and then stays silent until this call. Dropping the record
// does not reset them.
void SaveSystem::ClearVerdicts() {
    _takeoverHandled = false;
    _banHandled = false;
    _outdatedHandled = false;
    _integrityHandled = false;
    _connectionLostHandled = false;
}

void SaveSystem::ForgetSession() {
    // An answer to the account that left must neither clean the next one's record nor kick its player.
    StopAllRoutines();
    // A stopped routine never reaches the line that clears this. Left set, it would make later
    // saves wait for an upload that no longer exists.
    _syncing = false;
    _pendingSyncTimer = -1.0f;
    _syncTimer = 0.0f;
    _settleLock = false;
    _settleLockHeld = 0.0f;
}

void SaveSystem::DropRecord() {
    ForgetSession();
    DeleteSave();
}

// Locks

void SaveSystem::SetArenaLock(bool locked) {
    _arenaLock = locked;
    // The record keeps its contents; only the timed upload is called off until something marks the
    // record dirty again.
    if (locked) _dirty = false;
}

void SaveSystem::SetSettleLock(bool locked) {
    _settleLock = locked;
    // Restarts on locking as well, so taking the lock again gives the holder the full timeout.
    _settleLockHeld = 0.0f;
}

// Waits for the upload in flight, so that an older body does not land after the settlement's. The
// lock is taken even when the wait times out, and the caller has to release it.
Routine SaveSystem::AcquireSettleLock(float timeout) {
    // The caller's routine runs this, and may outlive the save system.
    const Ref<SaveSystem> self = this;
    float waited = 0.0f;
    while (_syncing && waited < timeout) {
        co_await WaitFrame();
        // Must come before the loop reads a member again.
        if (!self) co_return;
        waited += Time::RealDelta();
    }
    if (_syncing)
        log::Warning(
            "[Save] Settle lock taken while a sync is still in flight — the server write may be overwritten and "
            "re-corrected.");
    SetSettleLock(true);
}

// A scene without a hero counts as ready, since there is no unrestored state to write.
bool SaveSystem::PlayerNotReady() const {
    const SavedHero* hero = World::FindFirst<SavedHero>();
    if (!hero) return false;
    if (!hero->SaveDataApplied()) {
        log::Warning("[Save] BLOCKED — player has no save data applied yet");
        return true;
    }
    // A record without an id cannot be compared with the hero's, so it passes.
    if (!_currentData || !_currentData->playerId || _currentData->playerId->empty()) return false;
    const std::string applied = hero->AppliedPlayerId();
    // If the hero was built from record A while B is now live, saving would write A's progress
    // into B.
    if (applied == *_currentData->playerId) return false;
    log::Error("[Save] BLOCKED — player was built from save '{}' but the live save is '{}'", applied,
               *_currentData->playerId);
    return true;
}

// The frame and the application

void SaveSystem::Update() {
    if (_settleLock) {
        _settleLockHeld += Time::RealDelta();
        // Without this limit, a lock whose holder is gone would keep ordinary uploads waiting
        // forever.
        if (_settleLockHeld > SETTLE_LOCK_TIMEOUT) {
            log::Warning(
                "[Save] Settle lock held for {}s — forcing it open. A settle coroutine was almost certainly torn "
                "down before its finally ran.",
                SETTLE_LOCK_TIMEOUT);
            SetSettleLock(false);
        }
    }
    if (_pendingSyncTimer > 0.0f && !_settleLock) {
        _pendingSyncTimer -= Time::Delta();
        if (_pendingSyncTimer <= 0.0f) {
            // Reset before the call, because SaveAndSync may set the delay anew when an upload is
            // in flight.
            _pendingSyncTimer = -1.0f;
            SaveAndSync();
        }
    }
    // Comes after the delayed save, which clears the dirty mark and restarts the interval, so one
    // frame does not start both uploads.
    if (_dirty && !_syncing && !_arenaLock && !_settleLock) {
        _syncTimer -= Time::Delta();
        if (_syncTimer <= 0.0f) {
            // As the last memory save left the record.
            _syncTimer = AUTO_SYNC_INTERVAL;
            StartRoutine(UploadRoutine());
        }
    }
}

void SaveSystem::OnBackground() {
    if (_currentData) SaveAndSync();
}

void SaveSystem::OnQuit() {
    // Whether or not anything marked the record changed: kill gold and skill equips mark nothing.
    if (!_currentData) return;
    // Read before SaveAndSync, which may start an upload itself. Together with a running delay it
    // shows that the save was folded into an older request.
    const bool inFlight = _syncing;
    SaveAndSync();
    // A deferred upload needs frames, and none step while the game closes: it follows the one in flight instead.
    if (inFlight && _pendingSyncTimer > 0.0f && !_settleLock) {
        _pendingSyncTimer = -1.0f;
        StartRoutine(UploadAfterInFlight());
    }
}

// Uploading

std::optional<std::string> SaveSystem::UploadBody() const {
    // Callers make sure a record exists. Each call draws a new request id, so a retry does not
    // reuse the last one.
    const Ref<CirrelAuthManager> auth = CirrelAuthManager::Instance;
    SaveUploadRequest<PlayerSaveData> body{.saveData = *_currentData,
                                           .requestId = Guid::NewV4(Services::Random()).ToString(),
                                           .deviceId = auth ? auth->DeviceId() : std::string(),
                                           .sessionToken = auth ? auth->SessionToken() : std::string()};
    Result<std::string> text = json::Write(body);
    if (!text) {
        log::Warning("[Save] The record could not be written: {}", text.error);
        return std::nullopt;
    }
    return *std::move(text);
}

// Builds the body anew for each attempt, so a retry carries the newest record. A missing login or
// token ends the routine without using up retries, and the record stays dirty.
Routine SaveSystem::UploadRoutine() {
    for (int attempt = 0;; ++attempt) {
        if (!CirrelAuthManager::Instance || !CirrelAuthManager::Instance->IsLoggedIn()) {
            log::Warning("[Save] Not logged in — cannot sync");
            _dirty = true;
            co_return;
        }
        co_await CirrelAuthManager::EnsureValidToken();
        // The wait for the token can outlast the login, so both are looked at again.
        if (!CirrelAuthManager::Instance || CirrelAuthManager::Instance->IdToken().empty()) {
            log::Warning("[Save] Token refresh failed — cannot sync");
            _dirty = true;
            co_return;
        }
        // Only the settlement's own upload goes out while it holds the lock.
        co_await WaitWhile([this] { return _settleLock; });
        // The record may have been dropped during the waits above.
        if (!_currentData) co_return;
        std::optional<std::string> body = UploadBody();
        if (!body) {
            _dirty = true;
            co_return;
        }
        // Taken together with the body, before the wait. If it is 7 here and a memory save makes
        // it 8, Conclude finds them different and leaves the dirty mark alone.
        const uint64_t changes = _changes;
        _syncing = true;
        HttpReply reply = co_await ServerManager::Send({.method = HttpMethod::Post,
                                                        .path = std::string(UPLOAD_PATH),
                                                        .body = *std::move(body),
                                                        .token = TokenUse::Current,
                                                        .timeoutSeconds = UPLOAD_TIMEOUT,
                                                        .label = "Save upload"});
        // Cleared before the retry pause, so a settlement can take its lock then; the next attempt
        // waits for it above.
        _syncing = false;
        if (Conclude(reply, changes) != UploadEnd::Failed) co_return;

        log::Warning("[Save] Sync failed (attempt {}/{}): {}", attempt + 1, MAX_RETRY, reply.Error());
        // Leaves before the pause, so the last failure is reported without delay.
        if (attempt + 1 >= MAX_RETRY) break;
        co_await WaitRealSeconds(RETRY_DELAY);
    }
    log::Warning("[Save] Sync failed after max retries — connection lost");
    _dirty = true;
    if (_connectionLostHandled) co_return;
    _connectionLostHandled = true;
    OnConnectionLost.Raise();
}

Routine SaveSystem::UploadAfterInFlight() {
    co_await WaitWhile([this] { return _syncing; });
    co_await UploadRoutine();
}

// Judges replies for both the ordinary and the settlement's upload. A request that got no HTTP
// answer counts as failed, like a status that is no verdict.
SaveSystem::UploadEnd SaveSystem::Conclude(const HttpReply& reply, uint64_t changes) {
    if (reply.Succeeded()) {
        // A memory save made while the request was out is not on the server yet.
        if (_changes == changes) _dirty = false;
        if (logSaves) log::Info("[Save] Server sync OK");
        // Others fight the build as it now stands.
        if (auto arena = ArenaManager::Instance) arena->UpdateSnapshot();
        return UploadEnd::Stored;
    }
    if (reply.Result() != HttpResult::HttpError || !IsVerdict(reply.Status())) return UploadEnd::Failed;
    // A verdict: the record is not uploaded again, and the player is shown why.
    _dirty = false;
    RaiseVerdict(reply.Status(), reply.Text());
    return UploadEnd::Verdict;
}

void SaveSystem::RaiseVerdict(int status, const std::string& body) {
    switch (status) {
        case TAKEOVER_VERDICT:
            if (_takeoverHandled) return;
            // Set before the event, so a listener that leads back here does not raise it twice.
            _takeoverHandled = true;
            log::Warning("[Save] Rejected 409 — account signed in on another device");
            OnDeviceTakeover.Raise();
            return;
        case BAN_VERDICT: {
            if (_banHandled) return;
            _banHandled = true;
            // The fallback has no reason text, so the log line may end empty.
            const ServerGateInfo gate = VerdictGate(body, status, {.status = ServerGateInfo::BANNED});
            log::Warning("[Save] Rejected 403 — account is banned. Reason: {}", gate.reason);
            OnAccountBanned.Raise(gate);
            return;
        }
        case REFUSAL_VERDICT: {
            if (_integrityHandled) return;
            _integrityHandled = true;
            const ServerGateInfo gate = VerdictGate(
                body, status,
                {.status = ServerGateInfo::INTEGRITY,
                 .message = "Data mismatch",
                 .reason = "The game data on this device does not match the server. Your progress since the "
                           "last successful save was not kept."});
            log::Warning("[Save] Rejected 422 — save guard integrity check");
            OnDataIntegrityBlocked.Raise(gate);
            return;
        }
        case OUTDATED_VERDICT: {
            if (_outdatedHandled) return;
            _outdatedHandled = true;
            const ServerGateInfo gate =
                VerdictGate(body, status,
                            {.status = ServerGateInfo::UPDATE_REQUIRED,
                             .message = "Your game version is out of date. Please update to keep playing."});
            log::Warning("[Save] Rejected 426 — client too old to save safely");
            OnClientOutdated.Raise(gate);
            return;
        }
        default: return;
    }
}

// The settlement's upload

std::optional<std::string> SaveSystem::PrepareUpload() {
    // The save works under the settle lock, which holds back uploads but not writes. The record is
    // checked again because a completion listener may have dropped it.
    if (!MemorySave() || !_currentData) return std::nullopt;
    std::optional<std::string> body = UploadBody();
    // One count is kept, so a prepared upload has to be ended before the next is prepared.
    if (body) _preparedChanges = _changes;
    return body;
}

void SaveSystem::UploadEnded(const HttpReply& reply) {
    // A failure starts no retry: the settlement fails with it, and the record stays dirty for the next upload.
    Conclude(reply, _preparedChanges);
}

} // namespace ostras
