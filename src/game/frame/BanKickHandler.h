#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "rules/frame/ServerGateInfo.h"

namespace ostras {

class SaveSystem;

/// Turns the save system's verdicts in a play scene into a way out: the gate that says why is left for the login
/// scene, the player is signed out where the verdict calls for it, and after a short pause (so that the scene's last
/// frames are seen) the login scene is loaded, where the gate shows. The first verdict wins; one scene kicks once.
/// A client too old or a lost connection keeps the player signed in, so that they can sign in again or play on
/// once the network is back. A verdict that comes while the game closes (the upload made on quitting) changes
/// nothing on the device: there is no login scene left to show it, and signing out would lose it for good, since
/// the next launch would open on the plain login form. Signed in still, the next launch signs in by itself and
/// meets the same verdict at the server login, which shows it.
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
    void OnQuit() override;
    /// A verdict while the game closes: said in the log, and left to the next sign-in.
    bool LeftForNextLaunch(std::string_view verdict) const;
    void Kick(ServerGateInfo gate, bool signOut);
    Routine KickRoutine(ServerGateInfo gate, bool signOut);

    Ref<SaveSystem> _saveSystem;
    bool _kicking = false;
    bool _closing = false;
};

} // namespace ostras
