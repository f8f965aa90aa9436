/*
 * Makes the persistent holder if there is none, asks the save system whether it has a record, then
 * loads the login scene.
 */
#include "game/frame/BootLoader.h"

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/frame/SaveSystem.h"

namespace ostras {
namespace {

/// The least holder there can be: itself, and a save system under it.
Object& BareHolder() {
    Object& holder = Object::Create("PersistentManagers");
    holder.SetActive(false);
    holder.Add<PersistentManagers>();
    Object::Create("SaveSystem", &holder).Add<SaveSystem>();
    return holder;
}

} // namespace

void BootLoader::OnCreate() {
    log::Info("[Boot] Initializing...");
    // A holder that already exists is kept, so running the boot scene again does not make a second
    // set of services.
    if (!PersistentManagers::Instance) PersistentManagers::CreateFrom(holderTemplate ? holderTemplate : BareHolder);
    if (auto saves = SaveSystem::Instance) {
        // The result only picks the log line: the login scene follows either way.
        if (saves->Load()) {
            log::Info("[Boot] Save loaded successfully.");
        } else {
            log::Info("[Boot] No save found — new player.");
        }
    }
    log::Info("[Boot] Loading {}...", loginScene);
    World::LoadScene(loginScene);
}

} // namespace ostras
