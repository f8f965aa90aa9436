/*
 * Listens to the save system's verdicts and turns the first one into a return to the login scene.
 * OnStart subscribes a handler to each verdict; a handler drops out if a kick has begun or the
 * game is closing, and otherwise gives Kick a gate and the choice whether to sign out. Kick sets
 * the flag that shuts out later verdicts and starts KickRoutine, which posts the gate, waits,
 * signs out if asked and loads the scene.
 */
#include "game/frame/BanKickHandler.h"

#include <utility>

#include "base/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/ServerGateCheck.h"
#include "game/frame/account/CirrelAuthManager.h"

namespace ostras {

void BanKickHandler::OnStart() {
    _saveSystem = SaveSystem::Instance;
    // Without a save system nothing is subscribed, though the public handlers still work when
    // called directly.
    if (!_saveSystem) {
        log::Warning("[BanKick] No SaveSystem found — a mid-session ban will go unnoticed");
        return;
    }
    _saveSystem->OnAccountBanned.Subscribe(this, [this](const ServerGateInfo& gate) { HandleBanned(gate); });
    _saveSystem->OnDeviceTakeover.Subscribe(this, [this] { HandleDeviceTakeover(); });
    _saveSystem->OnClientOutdated.Subscribe(this, [this](const ServerGateInfo& gate) { HandleClientOutdated(gate); });
    _saveSystem->OnDataIntegrityBlocked.Subscribe(this,
                                                  [this](const ServerGateInfo& gate) { HandleDataIntegrity(gate); });
    _saveSystem->OnConnectionLost.Subscribe(this, [this] { HandleConnectionLost(); });
}

// The flag is read twice: by the handlers before a kick begins, and by KickRoutine after its
// pause, since quitting can start in between.
void BanKickHandler::OnQuit() {
    _closing = true;
}

bool BanKickHandler::LeftForNextLaunch(std::string_view verdict) const {
    if (!_closing) return false;
    log::Warning("[BanKick] {} while the game closes — the next sign-in will hear it again", verdict);
    return true;
}

void BanKickHandler::HandleBanned(const ServerGateInfo& gate) {
    // The kick flag is tested first, so a verdict that arrives during a kick is dropped without
    // the log line LeftForNextLaunch would write.
    if (_kicking || LeftForNextLaunch("Account banned")) return;
    log::Warning("[BanKick] Account banned — returning to {}. Reason: {}", loginScene, gate.reason);
    Kick(gate, true);
}

void BanKickHandler::HandleDeviceTakeover() {
    if (_kicking || LeftForNextLaunch("Signed in on another device")) return;
    log::Warning("[BanKick] Signed in on another device — returning to {}", loginScene);
    Kick({.status = ServerGateInfo::DEVICE_CONFLICT,
          .message = "Signed in elsewhere",
          .reason = "This account was signed in on another device. Only one device can play at a time."},
         true);
}

void BanKickHandler::HandleClientOutdated(const ServerGateInfo& gate) {
    if (_kicking || LeftForNextLaunch("Client too old to save")) return;
    log::Warning("[BanKick] Client too old to save — returning to {}", loginScene);
    Kick(gate, false);
}

void BanKickHandler::HandleDataIntegrity(const ServerGateInfo& gate) {
    if (_kicking || LeftForNextLaunch("Save refused by the integrity guard")) return;
    log::Warning("[BanKick] Save refused by the integrity guard — returning to {}", loginScene);
    // A verdict that is no gate is replaced by one built here with an empty reason, which the next
    // step fills. A real gate keeps its own status and message, and its reason too unless that is
    // empty.
    ServerGateInfo shown =
        gate.IsGate() ? gate : ServerGateInfo{.status = ServerGateInfo::INTEGRITY, .message = "Data mismatch"};
    if (shown.reason.empty())
        shown.reason =
            "The game data on this device does not match the server. Your progress since the last "
            "successful save was not kept.";
    Kick(std::move(shown), true);
}

void BanKickHandler::HandleConnectionLost() {
    if (_kicking || LeftForNextLaunch("Connection lost")) return;
    log::Warning("[BanKick] Connection lost — returning to {}", loginScene);
    Kick({.status = ServerGateInfo::CONNECTION_LOST,
          .message = "Connection lost",
          .reason = "Could not reach the server. Your progress since the last successful save may not have been kept."},
         false);
}

void BanKickHandler::Kick(ServerGateInfo gate, bool signOut) {
    // Set before the routine starts and not cleared here, so even a routine that ends early leaves
    // this handler deaf to further verdicts.
    _kicking = true;
    StartRoutine(KickRoutine(std::move(gate), signOut));
}

// The gate is taken by value because the routine outlives the handler's call: a reference to the
// caller's gate could dangle.
Routine BanKickHandler::KickRoutine(ServerGateInfo gate, bool signOut) {
    ServerGateCheck::SetPendingGate(std::move(gate));
    // Counted in real time, so a game paused at time scale 0 is still sent back.
    co_await WaitRealSeconds(delayBeforeKick);
    // The game began to close during the pause: as for a verdict that comes then, the next sign-in says it.
    if (_closing) co_return;
    // Signing out drops the record and everything else of the account, so the next one starts clean.
    if (signOut)
        if (auto auth = CirrelAuthManager::Instance) auth->Logout();
    if (loginScene.empty()) {
        log::Error("[BanKick] Login Scene is not set — cannot return the player");
        co_return;
    }
    // The play scene may have been paused at scale 0; game time must run again for the login
    // scene.
    Time::SetScale(1.0f);
    World::LoadScene(loginScene);
}

} // namespace ostras
