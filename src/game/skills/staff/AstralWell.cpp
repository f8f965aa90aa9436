/*
 * Opens one damaging field at a spot fixed at the cast event and strikes whoever stands there on a
 * timer. OpenField picks the spot and starts FieldRoutine, which spawns the effect, calls DealTick
 * once per step and removes the effect after the last wait.
 */
#include "game/skills/staff/AstralWell.h"

#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"

namespace ostras {

AstralWell::AstralWell() {
    damageMultiplier = 1.0f;
    cooldown = 18.0f;
    skillIndex = 5;
    sfxVolume = 0.5f;
    shakeMagnitude = 0.25f;
}

void AstralWell::SetVFX(std::string field, std::string hit) {
    fieldVFX = std::move(field);
    hitVFX = std::move(hit);
}

void AstralWell::OpenField() {
    // By default the search reaches 6 units; with no enemy found, the field opens 3 units ahead of
    // the hero (6 × 0.5).
    const Vec3 point = NearestEnemyPoint(maxRange, maxRange * 0.5f);
    StopRoutine(_fieldRoutine);
    _fieldRoutine = StartRoutine(FieldRoutine(point));
}

Routine AstralWell::FieldRoutine(Vec3 point) {
    // A field stopped midway never reaches its own closing cleanup, so its effect is taken down
    // here before the new one spawns.
    DestroyVFX();
    PlaySound(castSFX, sfxVolume);
    if (!fieldVFX.empty()) _activeVFX = Effects::Spawn(fieldVFX, point);
    // Ticks at 0, 1, 2, 3 and 4 s of a field of five; a field without a tick interval ticks once.
    const float step = tickInterval > 0.0f ? tickInterval : duration;
    for (float elapsed = 0.0f; elapsed < duration; elapsed += step) {
        DealTick(point);
        co_await WaitSeconds(step);
    }
    DestroyVFX();
}

void AstralWell::DealTick(Vec3 point) {
    // Targets are searched afresh on each tick, so an enemy that walks in late is hit from then
    // on.
    const StrikeReport report = StaffStrikeTargets(
        TargetsWithin(point, aoeRadius),
        {.multiplier = GetDamageMultiplier(), .hitEffect = hitVFX, .effectLifetime = hitVFXLifetime});
    if (report.damaged == 0) return;
    PlaySound(tickSFX, sfxVolume);
    Shake(shakeMagnitude);
}

void AstralWell::DestroyVFX() {
    if (Object* effect = _activeVFX.Get()) Destroy(*effect);
    _activeVFX.Reset();
}

void AstralWell::CancelSkill() {
    StaffSkill::CancelSkill();
    DestroyVFX();
}

void AstralWell::OnDisable() {
    CancelSkill();
}

} // namespace ostras
