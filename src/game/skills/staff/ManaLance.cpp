#include "game/skills/staff/ManaLance.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"

namespace ostras {

ManaLance::ManaLance() {
    damageMultiplier = 3.0f;
    cooldown = 10.0f;
    skillIndex = 1;
    vfxLifetime = 1.5f;
}

void ManaLance::SetVFX(std::string beam, std::string hit) {
    beamVFX = std::move(beam);
    hitVFX = std::move(hit);
}

void ManaLance::OnCastStarted() {
    PlaySound(castSFX, 1.0f);
}

void ManaLance::FireBeam() {
    const Object* hero = _playerTransform.Get();
    if (!hero) return;
    const Vec3 origin = hero->Position() + UP;
    const Vec3 direction = hero->Forward();
    SpawnEffect(beamVFX, origin, hero->Rotation(), vfxLifetime);

    std::vector<Collider*> colliders;
    if (enemyLayer != 0)
        for (const RaycastHit& hit : Physics::SphereCastAll(origin, beamRadius, direction, beamRange, enemyLayer))
            colliders.push_back(hit.collider);
    std::vector<EnemyTarget> targets = TargetsOf(colliders);
    // Counted before any roll, so that an enemy that evades still makes the others share.
    const float factor = targets.size() == 1 ? singleTargetBonus : 1.0f;
    SkillStrike strike = StaffStrike(damageTag, {.multiplier = factor * GetDamageMultiplier(),
                                                 .shake = shakePerHit,
                                                 .hitEffect = hitVFX,
                                                 .effectLifetime = vfxLifetime});
    // The beam's rage comes from finding anyone, even when every one of them evades.
    strike.rageOnAnyTarget = true;
    StrikeTargets(std::move(targets), strike);
}

} // namespace ostras
