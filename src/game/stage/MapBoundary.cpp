#include "game/stage/MapBoundary.h"

#include "base/Log.h"
#include "engine/physics/CharacterMover.h"
#include "engine/scene/Time.h"
#include "game/stage/EnemySpawner.h"

namespace ostras {

void MapBoundary::OnTriggerEnter(Collider& other) {
    Object& hero = other.Owner();
    if (hero.tag != "Player") return;
    if (Time::Now() - _lastLoopTime < loopCooldown) return;
    _lastLoopTime = Time::Now();
    const Vec3 start = spawnPoint ? spawnPoint->Position() : ZERO;
    // Switched off for the move, so that it is a placing and not a walk that the walls would stop.
    CharacterMover* mover = hero.Get<CharacterMover>();
    const bool moving = mover && mover->IsEnabled();
    if (moving) mover->SetEnabled(false);
    hero.SetPosition(start);
    if (moving) mover->SetEnabled(true);
    log::Info("[Map] Player looped back to start.");
    // The spawner clears nothing while a boss fight holds the field.
    if (auto spawner = EnemySpawner::Instance) {
        spawner->ClearAll();
        spawner->ResetPath();
    }
}

} // namespace ostras
