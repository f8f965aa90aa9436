/*
 * Strikes the targets around a point and starts a knock-back routine for each one damaged. The
 * cast and the passive share Blast, whose instant flag turns empowerment and rage off. A throw
 * writes the enemy's position itself, so it first stops the navigation agent, then warps it to the
 * landing spot and hands control back. _heldAgents lists the agents stopped this way, so that
 * cancelling, disabling or destroying the skill can free them without waiting for the throw to
 * end.
 */
#include "game/skills/staff/ArcaneNova.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/hero/combat/EnemyBody.h"

namespace ostras {
namespace {

bool IsDungeonBoss(const Object& enemy) {
    const EnemyBody* body = EnemyBody::FindOn(enemy, EnemyBodyKind::Dungeon);
    return body && body->IsBoss();
}

} // namespace

ArcaneNova::ArcaneNova() {
    damageMultiplier = 3.5f;
    cooldown = 12.0f;
    skillIndex = 3;
    vfxLifetime = 2.0f;
}

void ArcaneNova::SetVFX(std::string nova, std::string hit) {
    novaVFX = std::move(nova);
    hitVFX = std::move(hit);
}

void ArcaneNova::OnCastStarted() {
    PlaySound(castSFX, 1.0f);
}

void ArcaneNova::Burst() {
    if (const Object* hero = _playerTransform.Get()) Blast(hero->Position(), false);
}

void ArcaneNova::ExecuteInstant(Vec3 center) {
    // No cast need have come before this call, so the hero may not be bound yet.
    if (!_player) Bind();
    PlaySound(castSFX, 1.0f);
    Blast(center, true);
}

void ArcaneNova::Blast(Vec3 center, bool instant) {
    SpawnEffect(novaVFX, center, NO_ROTATION, vfxLifetime);
    SkillStrike strike = StaffStrike(damageTag, {.multiplier = GetDamageMultiplier(),
                                                 .shake = shakePerHit,
                                                 .hitEffect = hitVFX,
                                                 .effectLifetime = vfxLifetime,
                                                 .empower = !instant,
                                                 .rage = !instant});
    strike.onDamaged = [this, center](const EnemyTarget& target, float, bool) {
        // An offset of (3, 4, 0) has length 5 and gives the direction (0.6, 0, 0), so a throw of 3
        // covers 1.8. An enemy right on the centre gets a zero direction and stays in place.
        const Vec3 offset = target.transform->Position() - center;
        const float length = Length(offset);
        // Only the level part of the unit offset: an enemy above or below the centre is thrown less far.
        const Vec3 direction = length > 0.00001f ? Vec3{offset.x / length, 0.0f, offset.z / length} : ZERO;
        StartRoutine(KnockbackEnemy(target.transform, direction));
    };
    StrikeTargets(TargetsWithin(center, aoeRadius), strike);
}

Routine ArcaneNova::KnockbackEnemy(Ref<Object> enemy, Vec3 direction) {
    // The strike has landed by now; a dungeon boss is only spared the throw.
    if (!enemy || IsDungeonBoss(*enemy)) co_return;
    Ref<NavAgent> agent = enemy->Get<NavAgent>();
    // An agent that is inactive or off the mesh is left alone, before and after, though its enemy
    // is still moved.
    const bool owned = agent && agent->IsActiveAndEnabled() && agent->IsOnNavMesh();
    if (owned) {
        agent->isStopped = true;
        agent->updatePosition = false;
        // A second burst can catch an enemy still in flight, and its agent must be listed only
        // once.
        if (std::ranges::find(_heldAgents, agent) == _heldAgents.end()) _heldAgents.push_back(agent);
    }

    const Vec3 start = enemy->Position();
    float distance = knockbackDistance;
    // The ray starts half a metre above the feet. With the direction (1, 0, 0), a wall 2.0 away
    // shortens the throw to 1.7, and one nearer than WALL_GAP gives 0 instead of a throw
    // backwards.
    if (SquaredLength(direction) > 0.0f)
        if (auto wall = Physics::Raycast(start + Vec3{0.0f, 0.5f, 0.0f}, direction, distance,
                                         Layers::Bit(Layers::DEFAULT) | Layers::Mask({"Wall", "Environment"})))
            distance = std::max(0.0f, wall->distance - WALL_GAP);
    const Vec3 end = start + direction * distance;

    float elapsed = 0.0f;
    // The enemy is tested again after every wait, since it may be gone by then. The clamp stops a
    // long last frame at the end point: 0.32 of 0.3 seconds counts as 1.
    while (elapsed < knockbackDuration && enemy) {
        elapsed += Time::Delta();
        enemy->SetPosition(start + (end - start) * Clamp01(elapsed / knockbackDuration));
        co_await WaitFrame();
    }

    // Struck off before the exits below, so that none of them leaves a stale entry behind.
    if (owned && agent) std::erase(_heldAgents, agent);
    if (!owned || !enemy || !agent || !agent->IsEnabled()) co_return;
    // The warp comes before updatePosition, so the agent takes over from the landing spot and not
    // from where it was stopped.
    agent->Warp(enemy->Position());
    agent->updatePosition = true;
    if (agent->IsOnNavMesh())
        agent->isStopped = false;
    else
        log::Warning("[ArcaneNova] {}'s knock-back ended off the navigation mesh", enemy->name);
}

void ArcaneNova::ReleaseHeldAgents() {
    for (const Ref<NavAgent>& held : _heldAgents) {
        NavAgent* agent = held.Get();
        if (!agent || !agent->IsEnabled()) continue;
        agent->updatePosition = true;
        if (agent->IsOnNavMesh()) agent->isStopped = false;
    }
    _heldAgents.clear();
}

void ArcaneNova::CancelSkill() {
    // A throw cut off in flight would not reach its own release, so the agents are freed here.
    ReleaseHeldAgents();
    StaffSkill::CancelSkill();
}

void ArcaneNova::OnDisable() {
    // Throws in flight land all the same; only the hold on their agents goes.
    ReleaseHeldAgents();
}

void ArcaneNova::OnDestroy() {
    ReleaseHeldAgents();
}

} // namespace ostras
