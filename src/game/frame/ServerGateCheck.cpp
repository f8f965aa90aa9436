/*
 * Settles, as a login screen starts, whether a gate is shown or the player goes on, and says so
 * through OnGateClosed or OnGateOpen. A gate in the process-wide pending slot comes first and
 * leaves the slot as it is shown; otherwise the server's config reply is judged, maintenance
 * before version. A request that fails or a reply that cannot be read opens the way. Check looks
 * at the pending slot, while Recheck goes straight to the server and leaves the slot alone.
 */
#include "game/frame/ServerGateCheck.h"

#include <string>
#include <utility>

#include "base/Json.h"
#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/services/Services.h"
#include "game/frame/net/ServerManager.h"
#include "rules/frame/AppVersion.h"
#include "rules/frame/ServerConfig.h"

namespace ostras {
namespace {

struct Pending {
    std::optional<ServerGateInfo> gate;
    bool resetAtShutdown = false;
};

Pending& ThePending() {
    static Pending pending;
    // The flag is set before the hook is registered, so the call inside the hook does not register
    // a second one. Assigning {} there clears gate and flag together, and a use after the shutdown
    // registers the hook anew.
    if (!pending.resetAtShutdown) {
        pending.resetAtShutdown = true;
        Engine::AtShutdown([] { ThePending() = {}; });
    }
    return pending;
}

} // namespace

const std::optional<ServerGateInfo>& ServerGateCheck::PendingGate() {
    return ThePending().gate;
}

void ServerGateCheck::SetPendingGate(ServerGateInfo gate) {
    ThePending().gate = std::move(gate);
}

void ServerGateCheck::ClearPendingGate() {
    ThePending().gate.reset();
}

bool ServerGateCheck::IsOlder(std::string_view version, std::string_view minimum) {
    return IsOlderVersion(version, minimum);
}

int ServerGateCheck::SegmentAt(std::string_view version, int index) {
    return VersionSegmentAt(version, index);
}

void ServerGateCheck::OnStart() {
    // A pending gate shows even on a screen whose login manager does not run the check.
    if (PendingGate()) Check();
}

void ServerGateCheck::Check() {
    StartRoutine(CheckRoutine());
}

Routine ServerGateCheck::CheckRoutine() {
    // Ends without raising either event: the pending gate stays the last word here, even when
    // OnStart and a login manager each start a check.
    if (_pendingShown) co_return;
    _lastGate.reset();
    // Taken as a copy, because PendingGate returns a reference to the very slot that
    // ClearPendingGate empties on the next line.
    if (std::optional<ServerGateInfo> pending = PendingGate()) {
        ClearPendingGate();
        _pendingShown = true;
        log::Info("[Gate] Showing pending gate: {}", pending->status);
        Close(*std::move(pending));
        co_return;
    }
    co_await AskRoutine();
}

void ServerGateCheck::Recheck() {
    StartRoutine(AskRoutine());
}

Routine ServerGateCheck::AskRoutine() {
    _lastGate.reset();
    HttpReply reply = co_await ServerManager::Send({.method = HttpMethod::Get,
                                                    .path = std::string(CONFIG_PATH),
                                                    .token = TokenUse::None,
                                                    .timeoutSeconds = static_cast<double>(timeoutSeconds),
                                                    .label = "Gate check"});
    if (!reply.Succeeded()) {
        log::Warning("[Gate] Config check failed ({}) — continuing", reply.Error());
        OnGateOpen.Raise();
        co_return;
    }
    Result<ServerConfigResponse> read = json::Read<ServerConfigResponse>(reply.Text());
    if (!read) {
        log::Warning("[Gate] Could not parse /config: {} — continuing", read.error);
        OnGateOpen.Raise();
        co_return;
    }

    const ServerConfigResponse& config = *read;
    if (config.maintenance.enabled) {
        log::Info("[Gate] Maintenance mode is on");
        Close({.status = ServerGateInfo::MAINTENANCE,
               .message = config.maintenance.message.empty() ? "The server is temporarily unavailable."
                                                             : config.maintenance.message,
               .endsAt = config.maintenance.endsAt});
        co_return;
    }
    const std::string version = Services::Device().Version();
    const ForceUpdateBlock& update = config.forceUpdate;
    // Only a strictly older version is stopped: with a minimum of 1.4, version 1.3 closes the gate
    // and 1.4 goes on.
    if (update.enabled && IsOlder(version, update.minVersion)) {
        log::Info("[Gate] Update required: {} < {}", version, update.minVersion);
        Close({.status = ServerGateInfo::UPDATE_REQUIRED,
               .message = update.message.empty() ? "A new version is required to continue." : update.message,
               .minVersion = update.minVersion,
               .currentVersion = version,
               .storeUrlAndroid = update.storeUrlAndroid,
               .storeUrlIos = update.storeUrlIos});
        co_return;
    }
    OnGateOpen.Raise();
}

void ServerGateCheck::Close(ServerGateInfo gate) {
    // Stored before the event, so that a listener calling LastGate already finds this gate.
    _lastGate = std::move(gate);
    OnGateClosed.Raise(*_lastGate);
}

} // namespace ostras
