#include <string>

#include "base/Math.h"
#include "base/ScopeExit.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/EnemyBody.h"
#include "game/skills/scythe/SoulDrainProjectile.h"
#include "game/stage/BossSpecialAttackSystem.h"

/// The soul drain: the boss stands, turns to the hero and, for as long as the hero stays within reach, hits them at a
/// fixed rate while souls stream from the hero back to the boss. The drain heals nothing by itself; a host with life
/// steal heals from the blows as from any other.
namespace ostras {
namespace {

/// The channel breaks once the hero is farther than its range times this.
constexpr float REACH_FACTOR = 1.5f;
/// A soul leaves the hero this far above their feet.
constexpr float SOUL_HEIGHT = 1.0f;

} // namespace

Routine BossSpecialAttackSystem::DoSoulDrain(int index) {
    const PlayerController* hero = Hero();
    if (!hero) co_return;
    Object& boss = Owner();
    FaceOnGround(boss, hero->Owner().Position());

    const float reach = REACH_FACTOR * Record(index).soulDrainRange;
    // The bool holds for exactly the channel, however it ends: a blow that kills the hero stops this routine too.
    const std::string channel = Record(index).soulDrainAnimTrigger;
    if (Animator* anim = _anim.Get(); anim && !channel.empty()) anim->SetBool(channel, true);
    Ref<Object> mark = ShowWarning(WarningShape::Disc, BossPosition(), reach, Record(index).soulDrainDuration);
    ScopeExit ended([this, channel, mark] {
        if (Animator* anim = _anim.Get(); anim && !channel.empty()) anim->SetBool(channel, false);
        DestroyIfLive(mark);
    });
    if (NavAgent* agent = _agent.Get(); agent && agent->IsEnabled() && agent->IsOnNavMesh()) agent->ResetPath();

    float elapsed = 0.0f;
    float tickTimer = 0.0f;
    while (elapsed < Record(index).soulDrainDuration) {
        const float dt = Time::Delta();
        elapsed += dt;
        tickTimer += dt;
        // A boss that has fallen drains no more.
        if (const EnemyBody* host = Host(); host && host->IsDead()) break;
        hero = Hero();
        if (!hero) break;
        const Vec3 heroAt = hero->Owner().Position();
        FaceOnGround(boss, heroAt);
        if (Distance(boss.Position(), heroAt) > reach) break;
        const BossSpecialAttackConfig& cfg = Record(index);
        if (tickTimer >= cfg.soulDrainTickRate) {
            tickTimer -= cfg.soulDrainTickRate;
            DealDamage(cfg);
            SpawnHitVFX(cfg.soulDrainHitVFX, heroAt);
            if (!cfg.soulDrainProjectilePrefab.empty())
                SoulDrainProjectile::Send(cfg.soulDrainProjectilePrefab, heroAt + UP * SOUL_HEIGHT, &boss,
                                          cfg.soulDrainProjectileSpeed, cfg.soulDrainAbsorbVFX);
        }
        co_await WaitFrame();
    }
}

} // namespace ostras
