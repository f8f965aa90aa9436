#pragma once

#include <optional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/services/Http.h"

namespace ostras {

/// What a settlement needs of the save system, which implements it and sets Instance when it is created:
///
/// - While the settle lock is held, no upload starts but the settlement's own: not the automatic one, not a
///   deferred one, not a retry. Memory saves go on.
/// - Uploads go through ServerManager to POST "/player/save", and each gives up after 10 s, so that the ids of lost
///   settlements ride on them and are forgotten once one has succeeded.
///
/// The settlement itself waits for its turn, for RestoreRunning and for UploadInFlight, takes the lock, asks for
/// PrepareUpload, sends that once and reports the reply to UploadEnded, sends its request, applies the reply, lets
/// the lock go and then calls SaveAndSync. It always lets the lock go, however it ends.
class SettlementSaves {
public:
    static inline Ref<SettlementSaves> Instance;

    /// The hero is being rebuilt from the record (the arena lock is held): a settlement waits for it to end.
    virtual bool RestoreRunning() const = 0;
    /// An upload request is on its way.
    virtual bool UploadInFlight() const = 0;
    virtual void SetSettleLock(bool locked) = 0;
    /// A memory save, then the body of POST "/player/save" (the record, a new requestId, the device id and the
    /// session token); nothing when there is no record or the hero is not ready to be saved.
    virtual std::optional<std::string> PrepareUpload() = 0;
    /// How the settlement's upload ended. A 2xx leaves the record clean unless a memory save came meanwhile; a
    /// verdict (403, 409, 422, 426) is raised as any upload's is; any other failure changes nothing and starts no
    /// retry, since the settlement fails with it.
    virtual void UploadEnded(const HttpReply& reply) = 0;
    /// After the reply has been applied: a memory save and an upload now.
    virtual void SaveAndSync() = 0;

protected:
    ~SettlementSaves() = default;
};

} // namespace ostras
