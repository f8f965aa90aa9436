#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "rules/frame/ServerGateInfo.h"

namespace ostras {

class SaveSystem;

/// Turns the save system's verdicts in a play scene into a way out: the gate that says why is left for the login
/// scene, the player is signed out where the verdict calls for it, and after a short pause (so that the scene's last
/// frames are seen) the login scene is loaded, where the gate shows. The first verdict wins; one scene kicks once.
/// A client too old or a lost connection keeps the player signed in, so that they can sign in again or play on
/// once the network is back.
class BanKickHandler : public Component {
public:
    std::string loginScene = "LoginScene";
    /// Real seconds between the verdict and the return.
    float delayBeforeKick = 0.5f;

    void HandleBanned(const ServerGateInfo& gate);
    void HandleDeviceTakeover();
    void HandleClientOutdated(const ServerGateInfo& gate);
    void HandleDataIntegrity(const ServerGateInfo& gate);
    void HandleConnectionLost();

    bool IsKicking() const { return _kicking; }

private:
    void OnStart() override;
    void Kick(ServerGateInfo gate, bool signOut);
    Routine KickRoutine(ServerGateInfo gate, bool signOut);

    Ref<SaveSystem> _saveSystem;
    bool _kicking = false;
};

} // namespace ostras
