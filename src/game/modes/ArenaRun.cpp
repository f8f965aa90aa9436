/*
 * Helpers for going into and out of an arena fight: bringing the hero back from the save, placing
 * him, stopping a fighter and slowing time at a death. The two that wait use a ScopeExit, so the
 * arena lock and the time scale are put back even if the coroutine is destroyed while suspended.
 */
#include "game/modes/ArenaRun.h"

#include "base/Log.h"
#include "base/ScopeExit.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/CharacterMover.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"
#include "game/hero/view/PlayerModelSwapper.h"
#include "game/stage/DungeonEnemyBase.h"

namespace ostras {

Task<Ref<PlayerController>> RestoreArenaHero(double wait, std::string_view heroMissing, std::string_view restored) {
    if (auto* swapper = World::FindFirst<PlayerModelSwapper>(true)) swapper->ActivateDefault();
    co_await WaitFrame();
    co_await WaitFrame();

    // The hero may appear some frames later. Even with a `wait` of 0 he is looked for once before
    // giving up.
    const double giveUpAt = Time::PreciseNow() + wait;
    while (!PlayerController::Instance && Time::PreciseNow() < giveUpAt) co_await WaitFrame();
    if (!PlayerController::Instance) {
        log::Error("{}", heroMissing);
        co_return nullptr;
    }

    Ref<SaveSystem> saves = SaveSystem::Instance;
    bool locked = false;
    // Covers an end during the waits below. `locked` keeps it from releasing a lock that was not
    // taken here, or releasing it a second time after the normal path has done so.
    ScopeExit unlock([&saves, &locked] {
        if (locked && saves) saves->SetArenaLock(false);
    });
    if (saves) {
        saves->SetArenaLock(true);
        locked = true;
        if (PlayerSaveData* record = saves->CurrentData()) {
            PlayerInitHelper::InitFromSave(record);
            log::Info("{}", restored);
        }
    }
    co_await WaitFrame();
    PlayerInitHelper::PostLoadRefresh();
    co_await WaitFrame();

    if (saves) saves->SetArenaLock(false);
    locked = false;
    co_return PlayerController::Instance;
}

void PlaceArenaHero(PlayerController& hero, const Object& spawn) {
    Object& body = hero.Owner();
    CharacterMover* mover = body.Get<CharacterMover>();
    // The mover is off while the position is written, so it is not active during the jump, and
    // comes back on only at the spawn point.
    if (mover) mover->SetEnabled(false);
    body.SetPosition(spawn.Position());
    body.SetRotation(spawn.Rotation());
    if (mover) mover->SetEnabled(true);
}

void StopArenaBody(DungeonEnemyBase& body) {
    body.SetEnabled(false);
    if (body.agent) body.agent->SetEnabled(false);
    if (body.anim) body.anim->SetFloat("Speed", 0.0f);
}

Routine DeathSlowMotion(float scale, double seconds, float fixedStep) {
    Time::SetScale(scale);
    // The physics step shrinks with the time scale, keeping the rate of steps in real time: at
    // scale 0.2, a step of 0.02 becomes 0.004. `fixedStep` must be the normal step, as it is also
    // what gets restored.
    Time::SetFixedDelta(scale * fixedStep);
    ScopeExit fullSpeed([fixedStep] {
        Time::SetScale(1.0f);
        Time::SetFixedDelta(fixedStep);
    });
    // Counted in real seconds; in game time, one second at scale 0.2 would last five.
    co_await WaitRealSeconds(seconds);
}

} // namespace ostras
