/*
 * Raises the hero's temporary critical chance for a while and takes the same amount back
 * afterwards. Execute either applies the buff directly or plays a clip whose VFX event calls
 * ApplyBuff; both ways lead to BuffRoutine. _appliedBonus records what is currently added to the
 * hero's stats, and RemoveBonus is the one place that subtracts it.
 */
#include "game/skills/sword/BladeFervor.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/hero/PlayerController.h"
#include "game/skills/SkillSlotData.h"

namespace ostras {
namespace {

/// What may be left of the hero's temporary critical chance by rounding once every bonus is taken back.
constexpr float CRIT_REMAINDER = 1e-4f;

} // namespace

// A level entry of 8 percent becomes 0.08; the fallback is already a fraction and is not divided.
float BladeFervor::GetCritBonus() const {
    const SkillSlotData* entry = LevelEntry();
    return entry ? entry->GetDamagePercent() / 100.0f : critChanceBonus;
}

float BladeFervor::Execute() {
    // A return of 0 means that nothing was cast, so no cooldown is due.
    if (!IsEnabled() || _isActive) return 0.0f;
    if (!_player) Bind();
    PlayerController* hero = _player.Get();
    if (!hero) return 0.0f;
    if (instantCast) {
        ApplyBuff();
    } else {
        _isActive = true;
        _castDeadline = Time::PreciseNow() + maxCastSeconds;
        hero->SetSkillActive(true);
        if (Animator* animator = hero->Anim()) animator->SetTrigger(TriggerName());
    }
    return CastCooldown();
}

void BladeFervor::ApplyBuff() {
    if (!IsEnabled() || !_player) return;
    if (instantCast && _appliedBonus > 0.0f) return;
    PlaySound(castSFX, sfxVolume);
    StopRoutine(_buffRoutine);
    _buffRoutine = StartRoutine(BuffRoutine(GetCritBonus()));
}

Routine BladeFervor::BuffRoutine(float bonus) {
    // A routine stopped midway leaves its bonus in the stats. Taking it back first keeps buffs
    // from stacking: 0.05 followed by 0.08 gives 0.08, not 0.13.
    RemoveBonus();
    DestroyEffect();
    PlayerController* hero = _player.Get();
    if (!hero) co_return;
    // A negative bonus counts as none, since RemoveBonus treats only a positive record as
    // something to take back.
    const float applied = std::max(bonus, 0.0f);
    _appliedBonus = applied;
    hero->stats.AddTempCritChance(applied);
    if (!buffVFX.empty()) {
        Object& body = hero->Owner();
        _activeVFX = Effects::Spawn(buffVFX, body.Position() + vfxPositionOffset, body.Rotation(), &body);
    }
    co_await WaitSeconds(duration);
    RemoveBonus();
    DestroyEffect();
    _buffRoutine = {};
}

void BladeFervor::RemoveBonus() {
    if (_appliedBonus <= 0.0f) return;
    if (PlayerController* hero = _player.Get()) {
        PlayerStats& stats = hero->stats;
        stats.AddTempCritChance(-_appliedBonus);
        // A rounding remainder such as 0.00003 is below the limit and is subtracted as well, while
        // a larger rest belongs to other bonuses and stays.
        if (stats.TempCritChance() < CRIT_REMAINDER) stats.AddTempCritChance(-stats.TempCritChance());
    }
    // Cleared even when the hero is gone, so a second call does nothing.
    _appliedBonus = 0.0f;
}

void BladeFervor::DestroyEffect() {
    if (Object* effect = _activeVFX.Get()) Destroy(*effect);
    _activeVFX.Reset();
}

void BladeFervor::OnClipEvent(std::string_view moment) {
    if (moment == "VFX")
        ApplyBuff();
    else if (moment == "End")
        EndSkill();
}

void BladeFervor::EndSkill() {
    // Instant mode begins no cast, so there is none to finish.
    if (IsEnabled() && !instantCast) FinishCast();
}

void BladeFervor::CancelSkill() {
    WeaponSkill::CancelSkill();
    _buffRoutine = {};
    RemoveBonus();
    DestroyEffect();
}

void BladeFervor::SetVFX(std::string buff) {
    buffVFX = std::move(buff);
}

} // namespace ostras
