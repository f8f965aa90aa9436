#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Routine.h"
#include "engine/services/Http.h"
#include "game/frame/account/LoginPartners.h"
#include "game/frame/net/SettlementSaves.h"
#include "rules/frame/PlayerSaveData.h"
#include "rules/frame/ServerGateInfo.h"

/// The one owner of the player's record, and the only thing that sends it to the server. A memory save asks every
/// live system to write itself into the record (OnBeforeSave) and marks it changed; an upload POSTs the record to
/// "/player/save" through ServerManager. Uploads are coalesced (RequestSync waits 0.75 s for more changes), folded
/// (SaveAndSync during an upload rides on a fresh one 0.75 s after it), made every 60 s while the record holds
/// changes, and made on going to the background and on quitting. An upload that fails is tried three times in all,
/// 5 s apart, and each attempt gives up after 10 s. The server's refusals become one event each (a takeover, a ban,
/// a refused record, a client too old, and the connection lost after the last attempt), which the kick handling
/// turns into a gate; each is raised once per session, and the login forgets them (ClearVerdicts).
///
/// Two locks hold saving back. The arena lock, while the hero is being rebuilt from the record or fights in the
/// arena, stops every save. The settle lock, while a settlement (Settlement) is being agreed with the server, lets
/// memory saves go on but starts no upload besides the settlement's own, not even a retry; a lock that nobody lets go
/// opens by itself after 10 s of real time.
///
/// It lives on the holder kept across scene loads, from the boot scene on; a second one destroys its own object.
/// Signing out drops the record and stops the account's uploads, so that the next player on the device neither
/// inherits the record nor hears the verdict of an answer meant for the one before.
namespace ostras {

class SaveSystem final : public Component, public SettlementSaves, public AccountSaves {
public:
    /// While the record holds changes, an upload this often.
    static constexpr float AUTO_SYNC_INTERVAL = 60.0f;
    /// A deferred upload waits this long for more changes.
    static constexpr float COALESCE_DELAY = 0.75f;
    /// Attempts of one upload that fails without a verdict, and the real seconds between them.
    static constexpr int MAX_RETRY = 3;
    static constexpr float RETRY_DELAY = 5.0f;
    /// Real seconds after which a settle lock that was never let go opens.
    static constexpr float SETTLE_LOCK_TIMEOUT = 10.0f;
    /// Each upload gives up after this long, so that a settlement waiting on it still fits in its lock.
    static constexpr double UPLOAD_TIMEOUT = 10.0;
    static constexpr std::string_view UPLOAD_PATH = "/player/save";

    static inline Ref<SaveSystem> Instance;

    /// Logs each memory save, upload and load.
    bool logSaves = true;

    /// Before every memory save and every immediate upload: each live system writes itself into the record.
    Event<PlayerSaveData&> OnBeforeSave;
    /// After every memory save, and every immediate upload started or folded into the one in flight.
    Event<> OnSaveComplete;
    /// After a record from the server was installed.
    Event<> OnLoadComplete;

    // The verdicts, each raised at most once between two logins.
    /// 403: the account is suspended.
    Event<const ServerGateInfo&> OnAccountBanned;
    /// 409: another device signed in to the account.
    Event<> OnDeviceTakeover;
    /// 426: this version may no longer save.
    Event<const ServerGateInfo&> OnClientOutdated;
    /// 422: the server refused the record.
    Event<const ServerGateInfo&> OnDataIntegrityBlocked;
    /// The last attempt of an upload failed.
    Event<> OnConnectionLost;

    /// The record, or null before sign-in, after signing out and after a failed load. Valid within one call.
    PlayerSaveData* CurrentData() { return _currentData ? &*_currentData : nullptr; }
    bool HasSave() const { return _currentData.has_value(); }
    /// Whether a record is held, as the boot scene asks it.
    bool Load() const { return HasSave(); }
    /// The record holds changes that the server has not acknowledged.
    bool IsDirty() const { return _dirty; }

    /// A memory save: every system writes itself in, and the record is stamped and marked changed.
    void Save();
    /// A memory save, and an upload once no other request has come for 0.75 s.
    void RequestSync();
    /// A memory save and an upload now, or 0.75 s after the one in flight. Every change that must reach the server
    /// (a reward, a purchase, progress, a rename) ends with this.
    void SaveAndSync() override;
    /// A new record for a player the server has none for, its hero named as the server named them (the record's
    /// default name when it gave none), saved and uploaded at once: the first upload already holds the name.
    PlayerSaveData& CreateNewSave(const std::string& heroName = {});
    /// Installs the record the server sent, as JSON text. Empty, "{}" and "null" mean a new player: no record, and
    /// false, as for a text that cannot be read.
    bool LoadFromServer(const std::string& json) override;
    /// Drops the record, and every listener of OnBeforeSave, OnSaveComplete and OnLoadComplete.
    void DeleteSave();

    /// A server login begins: the verdicts of the session before may be raised again.
    void ClearVerdicts() override;
    /// The player was signed out: the uploads of the account stop, and its record is dropped.
    void DropRecord() override;

    void SetArenaLock(bool locked);
    bool IsArenaLocked() const { return _arenaLock; }
    void SetSettleLock(bool locked) override;
    bool IsSettleLocked() const { return _settleLock; }
    /// Waits up to `timeout` real seconds for the upload in flight to end, then takes the settle lock. For a caller's
    /// routine to await; it ends at once if the save system goes away.
    Routine AcquireSettleLock(float timeout);

    /// Whether the hero in the scene may not be saved yet: it has not been built from a record, or was built from
    /// another one. Logs why.
    bool PlayerNotReady() const;

    // What a settlement needs (SettlementSaves).
    bool RestoreRunning() const override { return _arenaLock; }
    bool UploadInFlight() const override { return _syncing; }
    std::optional<std::string> PrepareUpload() override;
    void UploadEnded(const HttpReply& reply) override;

private:
    enum class UploadEnd { Stored, Verdict, Failed };

    void OnCreate() override;
    void Update() override;
    void OnBackground() override;
    void OnQuit() override;

    /// Writes the live systems into the record and stamps it. True when it did: a record is held, the arena lock
    /// is off and the hero is ready.
    bool WriteRecord();
    /// WriteRecord, marking the record changed. True when it wrote.
    bool MemorySave();
    /// The body of an upload of the record as it stands, with a new request id.
    std::optional<std::string> UploadBody() const;
    Routine UploadRoutine();
    /// Waits for the upload in flight to end, then uploads: for closing, when no frame steps a deferred upload.
    Routine UploadAfterInFlight();
    /// What an upload's reply means for the record. `changes` is the count of memory saves when its body was made.
    UploadEnd Conclude(const HttpReply& reply, uint64_t changes);
    void RaiseVerdict(int status, const std::string& body);
    void ForgetSession();

    std::optional<PlayerSaveData> _currentData;
    float _syncTimer = 0.0f;
    /// -1: no deferred upload.
    float _pendingSyncTimer = -1.0f;
    bool _dirty = false;
    bool _syncing = false;
    /// Memory saves so far: an upload leaves the record dirty when one came after its body was made.
    uint64_t _changes = 0;
    uint64_t _preparedChanges = 0;
    bool _takeoverHandled = false;
    bool _banHandled = false;
    bool _outdatedHandled = false;
    bool _integrityHandled = false;
    bool _connectionLostHandled = false;
    bool _arenaLock = false;
    bool _settleLock = false;
    float _settleLockHeld = 0.0f;
};

} // namespace ostras
