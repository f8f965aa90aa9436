/*
 * Moves the map strip, this trigger and the hero's spawn position by one and the same vector, so
 * they keep their distances to each other, then has the spawner start a new cycle.
 */
#include "game/stage/MapLoopTrigger.h"

#include "base/Log.h"
#include "game/hero/PlayerController.h"
#include "game/stage/EnemySpawner.h"

namespace ostras {

void MapLoopTrigger::OnStart() {
    for (Collider* volume : Owner().GetAll<Collider>()) volume->isTrigger = true;
}

void MapLoopTrigger::OnTriggerEnter(Collider& other) {
    if (other.Owner().tag != "Player") return;
    // With loopDistance at 40, three entries add up to 120 along −Z.
    const Vec3 shift = Vec3{0.0f, 0.0f, -1.0f} * loopDistance;
    if (mapParent) mapParent->localPosition += shift;
    Owner().localPosition += shift;
    if (auto hero = PlayerController::Instance) hero->ShiftSpawnPosition(shift);
    if (auto spawner = EnemySpawner::Instance) spawner->StartNewCycle();
    log::Info("[MapLoop] Looped +{}m", loopDistance);
}

} // namespace ostras
