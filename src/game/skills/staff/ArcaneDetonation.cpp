/*
 * Each cast event starts a routine of its own that shows the marker, waits and then strikes. The
 * spot is fixed when the routine starts, but the targets are gathered only after the delay.
 */
#include "game/skills/staff/ArcaneDetonation.h"

#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"

namespace ostras {

ArcaneDetonation::ArcaneDetonation() {
    damageMultiplier = 3.0f;
    cooldown = 10.0f;
    skillIndex = 2;
    sfxVolume = 0.5f;
    vfxLifetime = 2.0f;
}

void ArcaneDetonation::SetVFX(std::string detonation, std::string hit) {
    detonationVFX = std::move(detonation);
    if (!hit.empty()) hitVFX = std::move(hit);
}

void ArcaneDetonation::PlaceBlast() {
    if (!_playerTransform) return;
    // With the default range of 6, the spot lies 3 ahead of the hero when no enemy is found.
    StartRoutine(DetonationRoutine(NearestEnemyPoint(maxRange, maxRange * 0.5f)));
}

Routine ArcaneDetonation::DetonationRoutine(Vec3 point) {
    // A cancelled blast takes its marker with it, rather than leaving it to go off in the air.
    HeldEffect marker(detonationVFX.empty() ? nullptr : Effects::Spawn(detonationVFX, point));
    co_await WaitSeconds(detonationDelay);
    PlaySound(explosionSFX, sfxVolume);
    StaffStrikeTargets(TargetsWithin(point, aoeRadius), {.multiplier = GetDamageMultiplier(),
                                                         .shake = shakePerHit,
                                                         .hitEffect = hitVFX,
                                                         .effectLifetime = vfxLifetime});
    // Lets the marker outlast the routine, whose end would otherwise take it away with the blast
    // still showing.
    marker.ReleaseAfter(vfxLifetime);
}

} // namespace ostras
