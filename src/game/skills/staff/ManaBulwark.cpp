/*
 * Gives the hero a shield sized from its attack, watches it frame by frame and turns its end into
 * an area strike. RaiseShield starts ShieldRoutine, which waits until the time or the shield is
 * used up, clears what is left and calls Burst. CancelSkill takes a separate path that clears the
 * shield and its effect without striking.
 */
#include "game/skills/staff/ManaBulwark.h"

#include <algorithm>

#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/hero/PlayerController.h"

namespace ostras {

ManaBulwark::ManaBulwark() {
    cooldown = 20.0f;
    skillIndex = 6;
    sfxVolume = 0.6f;
    shakeMagnitude = 0.4f;
}

void ManaBulwark::SetVFX(std::string shield, std::string burst, std::string hit) {
    shieldVFX = std::move(shield);
    burstVFX = std::move(burst);
    hitVFX = std::move(hit);
}

void ManaBulwark::RaiseShield() {
    StopRoutine(_shieldRoutine);
    _shieldRoutine = StartRoutine(ShieldRoutine());
}

Routine ManaBulwark::ShieldRoutine() {
    PlayerController* hero = _player.Get();
    if (!hero) co_return;
    DestroyVFX();
    const float mult = GetMultiplier();
    // A multiplier of 1.5 and an attack of 200 give a shield of 300; this starting size is kept
    // because the hero's own value shrinks with every hit.
    _shieldValue = mult * hero->stats.attack;
    hero->stats.SetShield(_shieldValue);
    PlaySound(castSFX, sfxVolume);
    Object& root = hero->Owner();
    if (!shieldVFX.empty())
        _activeVFX = Effects::Spawn(shieldVFX, root.Position() + vfxPositionOffset, root.Rotation(), &root);

    // Anything that empties the hero's shield ends it, whoever did it.
    float elapsed = 0.0f;
    while (elapsed < duration && _player && _player->stats.ShieldHP() > 0.0f) {
        co_await WaitFrame();
        elapsed += Time::Delta();
    }
    float payout = 0.0f;
    if (PlayerController* still = _player.Get()) {
        // Read before the clear, which would otherwise leave nothing to measure.
        payout = still->stats.ShieldHP();
        still->stats.ClearShield();
    }
    DestroyVFX();
    // By default the full starting size counts, so even a broken shield bursts. With the flag set,
    // a broken shield pays 0 and the burst is skipped.
    if (!burstUsesRemainingValue) payout = _shieldValue;
    if (payout > 0.0f) Burst(mult, payout);
    // Reset only after Burst, which divides by it.
    _shieldValue = 0.0f;
}

void ManaBulwark::Burst(float mult, float payout) {
    const Object* hero = _playerTransform.Get();
    if (!hero) return;
    float scale = 1.0f;
    // With 75 left of 300 the burst strikes at 0.25 of the multiplier.
    if (burstUsesRemainingValue && _shieldValue > 0.0f) scale = std::clamp(payout / _shieldValue, 0.0f, 1.0f);
    PlaySound(burstSFX, sfxVolume);
    const Vec3 centre = hero->Position();
    SpawnEffect(burstVFX, centre, NO_ROTATION, burstVFXLifetime);
    const StrikeReport report =
        StaffStrikeTargets(TargetsWithin(centre, burstRadius),
                           {.multiplier = scale * mult, .hitEffect = hitVFX, .effectLifetime = burstVFXLifetime});
    if (report.damaged > 0) Shake(shakeMagnitude);
}

void ManaBulwark::DestroyVFX() {
    if (Object* effect = _activeVFX.Get()) Destroy(*effect);
    _activeVFX.Reset();
}

void ManaBulwark::CancelSkill() {
    StaffSkill::CancelSkill();
    if (PlayerController* hero = _player.Get()) hero->stats.ClearShield();
    _shieldValue = 0.0f;
    DestroyVFX();
}

void ManaBulwark::OnDisable() {
    CancelSkill();
}

} // namespace ostras
