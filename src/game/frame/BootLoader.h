#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/frame/PersistentManagers.h"

namespace ostras {

/// The first thing the game runs: it makes the holder of the services that outlive every scene (from its template,
/// or at least a save system), says whether a record is already held, and hands over to the login scene. It does so
/// as soon as the boot scene is made, so that the login scene follows at the next frame, and a scene asked for in
/// between (a play script's test scene) wins over it.
class BootLoader : public Component {
public:
    std::string loginScene = "LoginScene";
    /// The holder to make; without one the holder carries only a save system.
    PersistentManagers::Template holderTemplate;

private:
    void OnCreate() override;
};

} // namespace ostras
