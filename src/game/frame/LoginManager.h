#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/frame/PersistentManagers.h"

namespace ostras {

class ServerGateCheck;

/// The login scene's conductor. It makes sure the services' holder exists (a sign-out destroys it, and the login
/// scene is where the next player begins), starts the gate check, and once the login screen reports a sign-in, picks
/// where the player goes from the downloaded record: the map for a returning hero, the opening for one who has not
/// finished it, and the opening with a new record for a new player. The hero bears the name the server gave at
/// this login, in a new record from its first upload on. The next scene loads behind the loading overlay,
/// whose bar follows the load.
class LoginManager : public Component {
public:
    /// Real seconds that a loaded scene waits on "Ready!" before it takes over.
    static constexpr double READY_PAUSE = 0.3;
    /// A load that never says it is ready is let through after this many real seconds.
    static constexpr double LOAD_TIMEOUT = 30.0;
    static constexpr double PROGRESS_LOG_INTERVAL = 2.0;

    std::string playScene = "PlayScene";
    std::string openingScene = "NewOpeningScene";
    /// Makes the holder when none exists; nothing is made without it.
    PersistentManagers::Template holderTemplate;
    Ref<ServerGateCheck> gateCheck;

    /// Called by the login screen after a sign-in: loads the scene the record calls for.
    void ProceedToGame();
    Routine LoadSceneAsyncRoutine(std::string sceneName, std::string statusText);

private:
    void OnCreate() override;
    void OnStart() override;
    void Load(const std::string& sceneName, const std::string& statusText);

    bool _loading = false;
};

} // namespace ostras
