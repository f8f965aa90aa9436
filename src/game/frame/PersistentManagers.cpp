/*
 * Wakes a holder that was built inactive and keeps the first one across scene loads; a later one
 * destroys its own object.
 */
#include "game/frame/PersistentManagers.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace ostras {

Object& PersistentManagers::CreateFrom(const Template& holder) {
    Object& root = holder();
    root.SetActive(true);
    return root;
}

void PersistentManagers::OnCreate() {
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
    World::KeepAcrossLoads(Owner());
}

} // namespace ostras
