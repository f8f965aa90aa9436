/*
 * Runs a storm that travels with the hero and cuts around it at intervals. Execute only begins the
 * cast; the clip's VFX event calls StartStorm, whose StormRoutine spawns the effect, calls
 * DealTick at each step and cleans up. The storm has its own handle beside the cast state, and
 * both are checked before a new cast.
 */
#include "game/skills/sword/BladeTempest.h"

#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"

namespace ostras {

float BladeTempest::Execute() {
    if (!IsEnabled() || _isActive || StormActive()) return 0.0f;
    return CooldownIf(BeginCast());
}

void BladeTempest::StartStorm() {
    if (!IsEnabled()) return;
    // The event can arrive before the hero is known, so binding is tried once more before giving
    // up.
    if (!_player) Bind();
    if (!_player) return;
    PlaySound(castSFX, sfxVolume);
    StopRoutine(_stormRoutine);
    _stormRoutine = StartRoutine(StormRoutine());
}

Routine BladeTempest::StormRoutine() {
    // Clears the effect of a storm that was stopped before its own cleanup.
    DestroyStorm();
    if (Object* hero = _playerTransform.Get(); hero && !stormVFX.empty())
        _activeVFX = Effects::Spawn(stormVFX, hero->Position() + vfxPositionOffset, hero->Rotation(), hero);
    // A storm without an interval cuts once.
    const float step = tickInterval > 0.0f ? tickInterval : duration;
    // The last wait is a whole step: a duration of 2.5 with an interval of 1 cuts at 0, 1 and 2 s
    // and ends at 3 s.
    for (float elapsed = 0.0f; elapsed < duration; elapsed += step) {
        DealTick();
        co_await WaitSeconds(step);
    }
    DestroyStorm();
    _stormRoutine = {};
}

void BladeTempest::DealTick() {
    const Object* hero = _playerTransform.Get();
    if (!hero || !_player) return;
    // The centre is read anew for each tick, which keeps the cuts around a moving hero.
    const StrikeReport report = Strike({.centre = hero->Position(),
                                        .radius = radius,
                                        .tag = damageTag,
                                        .multiplier = GetDamageMultiplier(),
                                        .hitEffect = hitVFX,
                                        .effectLifetime = hitVFXLifetime,
                                        .hitSound = tickSFX,
                                        .soundVolume = sfxVolume});
    if (report.damaged > 0) Shake(shakeMagnitude);
}

void BladeTempest::DestroyStorm() {
    if (Object* effect = _activeVFX.Get()) Destroy(*effect);
    _activeVFX.Reset();
}

void BladeTempest::OnClipEvent(std::string_view moment) {
    if (moment == "VFX")
        StartStorm();
    else if (moment == "End")
        EndSkill();
}

void BladeTempest::EndSkill() {
    if (IsEnabled()) FinishCast();
}

void BladeTempest::CancelSkill() {
    WeaponSkill::CancelSkill();
    // A storm cut short does not reach its closing lines, so the handle and the effect are cleared
    // here instead.
    _stormRoutine = {};
    DestroyStorm();
}

void BladeTempest::SetVFX(std::string storm, std::string hit) {
    stormVFX = std::move(storm);
    hitVFX = std::move(hit);
}

} // namespace ostras
