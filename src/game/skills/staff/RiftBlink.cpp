/*
 * Moves the hero backwards over a few frames, then strikes around the place it started from.
 * Execute checks and claims the skill, records _blinkOrigin and starts BlinkRoutine; that routine
 * moves the hero, calls DoExplosion and gives the skill state back. DoExplosion may start
 * GravityRiftRoutine, which runs on by itself with its own copy of the centre, so a later blink
 * does not shift it.
 */
#include "game/skills/staff/RiftBlink.h"

#include "engine/animation/Animator.h"
#include "engine/effects/Effects.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/EnemyBody.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/staff/StaffSkill.h"

namespace ostras {

RiftBlink::RiftBlink() {
    damageMultiplier = 2.5f;
    cooldown = 8.0f;
    damageTag = DamageTag::RangedMagic;
    weaponIndex = 1;
    // No entry of the skill list: skill levels change neither its damage nor its cooldown.
    skillIndex = -1;
    vfxLifetime = 2.0f;
}

void RiftBlink::SetVFX(std::string explosion, std::string hit) {
    explosionVFX = std::move(explosion);
    hitVFX = std::move(hit);
}

bool RiftBlink::Execute() {
    if (!_player) Bind();
    PlayerController* hero = _player.Get();
    if (!hero || _isActive || _cooldownTimer > 0.0f) return false;
    _isActive = true;
    _castDeadline = Time::PreciseNow() + maxCastSeconds;
    float reduction = 0.0f;
    // The two reductions are added before they are applied: 0.2 and 0.1 turn 8 seconds into 5.6.
    // Without a tree the full cooldown stands.
    if (Ref<PassiveSkillTree> tree = PassiveSkillTree::Instance)
        reduction = tree->GetBlinkMasteryReduction() + tree->GetArcaneFlowReduction();
    _cooldownTimer = cooldown * (1.0f - reduction);
    hero->SetSkillActive(true);
    // Stored before the routine moves the hero, because the explosion comes after the move and
    // needs the old place.
    _blinkOrigin = hero->Owner().Position();
    if (Animator* animator = hero->Anim()) animator->SetTrigger("Dash");
    PlaySound(castSFX, 1.0f);
    StartRoutine(BlinkRoutine());
    return true;
}

Routine RiftBlink::BlinkRoutine() {
    Ref<Object> hero = _playerTransform;
    if (!hero) co_return;
    const Vec3 start = hero->Position();
    const Vec3 target = start - hero->Forward() * dashDistance;
    float elapsed = 0.0f;
    while (elapsed < dashDuration) {
        elapsed += Time::Delta();
        // Clamping makes the last step end exactly at the target: with 0.15 s frames and a 0.2 s
        // dash, t runs 0.75, then 1. Each move is the gap between the planned point and the hero's
        // present position, so a step that fell short is made up by the next where nothing blocks
        // it.
        const float t = Clamp01(elapsed / dashDuration);
        // The mover's collisions apply: a blink into a wall ends at the wall.
        if (CharacterMover* mover = _cc.Get(); mover && hero)
            mover->Move(start + (target - start) * t - hero->Position());
        co_await WaitFrame();
    }
    DoExplosion();
    _isActive = false;
    _castDeadline = 0.0;
    if (PlayerController* player = _player.Get()) player->SetSkillActive(false);
}

void RiftBlink::DoExplosion() {
    SpawnEffect(explosionVFX, _blinkOrigin, NO_ROTATION, vfxLifetime);
    PlaySound(explosionSFX, 1.0f);
    std::vector<EnemyTarget> targets;
    // With no layer set the target list stays empty, yet the effect, the sound and the rift below
    // still happen.
    if (enemyLayer != 0) targets = TargetsOf(Physics::OverlapSphere(_blinkOrigin, aoeRadius, enemyLayer));
    StrikeTargets(std::move(targets), StaffStrike(damageTag, {.multiplier = damageMultiplier,
                                                              .hitEffect = hitVFX,
                                                              .effectLifetime = vfxLifetime,
                                                              .callOnHit = false}));
    // The rift depends on the passive alone, not on whether the explosion hit anyone.
    Ref<PassiveSkillTree> tree = PassiveSkillTree::Instance;
    if (!tree || !tree->HasGravityRift()) return;
    if (const float seconds = tree->GetPassiveValue(PassiveType::GravityRift); seconds > 0.0f)
        StartRoutine(GravityRiftRoutine(_blinkOrigin, seconds));
}

Routine RiftBlink::GravityRiftRoutine(Vec3 centre, float seconds) {
    // Held by the coroutine's frame, so the effect goes when the routine ends or is destroyed
    // midway.
    HeldEffect rift(gravityRiftVFX.empty() ? nullptr : Effects::Spawn(gravityRiftVFX, centre));
    float elapsed = 0.0f;
    while (elapsed < seconds) {
        const float dt = Time::Delta();
        elapsed += dt;
        if (enemyLayer != 0)
            // Collider by collider: an enemy with two colliders is pulled twice.
            for (Collider* collider : Physics::OverlapSphere(centre, aoeRadius, enemyLayer)) {
                const EnemyTarget target = EnemyTarget::FromCollider(*collider);
                Object* enemy = target.transform.Get();
                if (!target.isValid || !enemy) continue;
                const Vec3 toCentre = Flat(centre - enemy->Position());
                const float distance = Length(toCentre);
                // Besides leaving central enemies alone, this keeps a zero distance out of the
                // division below.
                if (distance <= pullDeadZone) continue;
                const EnemyBody* dungeon = EnemyBody::FindOn(collider->Owner(), EnemyBodyKind::Dungeon);
                // Dungeon bosses are not moved by the pull.
                if (dungeon && dungeon->IsBoss()) continue;
                // At 2 units from the centre of a 4-unit rift, a force of 5 pulls at 2.5 units a
                // second, which is 0.05 units in a 0.02 s frame.
                const float step = gravityPullForce * dt * Clamp01(distance / aoeRadius);
                const Vec3 moved = enemy->Position() + toCentre / distance * step;
                enemy->SetPosition(moved);
                // An active navigation agent is given the same position, so that it and the object
                // stay in one place.
                if (NavAgent* agent = collider->Owner().Get<NavAgent>(); agent && agent->IsActiveAndEnabled())
                    agent->Warp(moved);
            }
        co_await WaitFrame();
    }
}

} // namespace ostras
