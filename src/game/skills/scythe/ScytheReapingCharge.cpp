/*
 * The hit event starts a routine that dashes the hero straight ahead and sweeps a sphere around it
 * as it goes. A sweep first tries to reap an enemy whose HP is low enough, and falls back to a
 * normal cut. The set of enemies already met lives in the routine, while the flags for the hit
 * sound and the rage are members reset by Execute, so they last for the whole cast.
 */
#include "game/skills/scythe/ScytheReapingCharge.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/hero/combat/EnemyTarget.h"
#include "game/skills/PassiveSkillTree.h"

namespace ostras {
namespace {

constexpr float BLOCKED_POPUP_HEIGHT = 1.4f;

} // namespace

ScytheReapingCharge::ScytheReapingCharge() {
    damageMultiplier = 2.0f;
    cooldown = 6.0f;
    skillIndex = 1;
    shakeMagnitude = 0.3f;
}

bool ScytheReapingCharge::Execute() {
    if (!BeginCast()) return false;
    // Reset only once the cast is accepted: a refused one must not let a charge under way sound or
    // give rage a second time.
    _hitSFXPlayed = false;
    _rageGranted = false;
    return true;
}

float ScytheReapingCharge::CastCooldown() const {
    float seconds = ScytheSkill::CastCooldown();
    // A base of 6 seconds with a reduction of 0.25 becomes 6 * 0.75 = 4.5.
    if (const PassiveSkillTree* tree = PassiveSkillTree::Instance.Get()) seconds *= 1.0f - tree->GetReapingChargeCDR();
    return seconds;
}

float ScytheReapingCharge::GetExecuteThreshold() const {
    const PassiveSkillTree* tree = PassiveSkillTree::Instance.Get();
    const float bonus = tree ? tree->GetExecuteThresholdBonus() : 0.0f;
    // A base of 0.05 and a bonus of 0.03 reap at 8 percent HP or less; without a passive tree the
    // bonus is zero.
    return std::clamp(executeThreshold + bonus, 0.0f, 1.0f);
}

void ScytheReapingCharge::SpawnSlashVFX() {
    PlayerController* hero = ActingHero();
    if (!hero) return;
    PlaySound(slashSFX, sfxVolume);
    const Object& body = hero->Owner();
    const Vec3 offset = slashPositionOffset;
    // The offset follows the hero's own axes, so a z of 1 puts the slash one unit ahead whichever
    // way the hero faces.
    const Vec3 at = body.Position() + UP + body.Right() * offset.x + body.Up() * offset.y + body.Forward() * offset.z;
    SpawnEffect(slashVFX, at, body.Rotation() * Euler(slashRotationOffset), vfxLifetime);
}

void ScytheReapingCharge::StartCharge() {
    if (!ActingHero()) return;
    // Two charges at once would both move the hero. The new one starts with an empty set, so it
    // may cut enemies the stopped one had already met.
    StopRoutine(_chargeRoutine);
    _chargeRoutine = StartRoutine(ChargeRoutine());
}

Routine ScytheReapingCharge::ChargeRoutine() {
    if (!_cc)
        log::Error(
            "[ScytheReapingCharge] The hero has no character mover: the charge cannot move, and its cuts "
            "land where the hero stands");
    Object* body = _playerTransform.Get();
    if (!body) co_return;
    // Read once, so the charge keeps a straight line even if the hero is turned on the way.
    const Vec3 direction = body->Forward();
    SpawnEffect(dashTrailVFX, body->Position() + UP * CAST_HEIGHT, body->Rotation(), vfxLifetime, body);
    Shake(shakeMagnitude);
    // Held in the routine's frame, which outlives the awaited dash, so the callback may keep a
    // reference to it.
    HitSet met;
    // 5 units in 0.25 seconds make a speed of 20. The duration must be above zero.
    const float speed = dashDistance / dashDuration;
    // The first step goes in the frame of the hit event itself.
    co_await DashHero(direction, speed, GROUND_PRESS, dashDuration, [this, &met] { SweepAndDamage(met); });
    co_await WaitSeconds(CHARGE_SETTLE_SECONDS);
    EndSkill();
}

void ScytheReapingCharge::SweepAndDamage(HitSet& met) {
    const Object* body = _playerTransform.Get();
    // Checked at each sweep, because the hero may go away while the charge runs.
    if (!body || !_player) return;
    const Vec3 centre = body->Position() + UP * HIT_HEIGHT;
    const float threshold = GetExecuteThreshold();
    // The strikes of a cast share one sound flag through the pointer, so the hit sound need not
    // repeat for each enemy. Rage is off because it is given once below.
    const SkillStrike cut{.tag = damageTag,
                          .multiplier = GetDamageMultiplier(),
                          .hitEffect = hitVFX,
                          .effectLifetime = vfxLifetime,
                          .hitSound = hitSFX,
                          .soundVolume = sfxVolume,
                          .soundPlayed = &_hitSFXPlayed,
                          .shake = 0.5f * shakeMagnitude,
                          .critShake = 3.0f,
                          .rage = false};
    // Every target is taken before the first cut: a cut may kill, or end the charge.
    for (EnemyTarget& target : TargetsOf(Physics::OverlapSphere(centre, sweepRadius, Layers::Mask({"Enemy"})), &met)) {
        // Noted before the outcome is known, so an enemy that is missed or withstands the reaping
        // is not tried again by the next sweep.
        met.insert(target.InstanceId());
        // At a threshold of 0.05, an enemy with 40 of 1000 HP is tried for a reaping, and one with
        // 60 is simply cut.
        if (target.canBeExecuted && target.HPFraction() <= threshold) {
            float reaped = 0.0f;
            if (target.TryExecuteKill(reaped)) {
                OnReaped(target, reaped);
                // The reaped enemy is dead and gets no cut on top.
                continue;
            }
            // A last stand or a shield kept it standing: it says so, and takes the normal cut.
            if (const Object* at = target.transform.Get())
                DamagePopup::Spawn(at->Position() + UP * BLOCKED_POPUP_HEIGHT, executeBlockedText, executeBlockedColor,
                                   false, false);
        }
        StrikeTargets({target}, cut);
    }
    // Once a charge, as soon as it has met anyone, reaped, cut or missed.
    if (!_rageGranted && !met.empty()) {
        _rageGranted = true;
        GainRage();
    }
}

// The body may be gone after the kill. Popup and effect need its position and are then left out,
// while heal, sound and shake still come.
void ScytheReapingCharge::OnReaped(const EnemyTarget& target, float reapedHP) {
    _lastExecutedHP = reapedHP;
    ApplySoulTithe(reapedHP);
    if (const Object* at = target.transform.Get()) {
        const Vec3 over = at->Position() + UP * HIT_HEIGHT;
        DamagePopup::Spawn(over, executePopupText, executePopupColor, true, false);
        SpawnEffect(executeVFX, over, NO_ROTATION, vfxLifetime);
    }
    PlaySound(executeSFX, sfxVolume);
    Shake(1.5f * shakeMagnitude);
}

void ScytheReapingCharge::ApplySoulTithe(float reapedHP) {
    const PassiveSkillTree* tree = PassiveSkillTree::Instance.Get();
    const PlayerController* hero = _player.Get();
    if (reapedHP <= 0.0f || !tree || !hero) return;
    const float ratio = tree->GetSoulTitheRatio();
    if (ratio <= 0.0f) return;
    // With a ratio of 0.1, 5000 HP reaped and an attack of 40, the share of 500 is capped at 10 *
    // 40 = 400.
    HealHero(std::min(ratio * reapedHP, SOUL_TITHE_CAP_ATK_MULT * hero->stats.attack));
}

// Other moments are ignored; ChargeRoutine calls EndSkill itself.
void ScytheReapingCharge::HandleClipEvent(std::string_view moment) {
    if (moment == "VFX") SpawnSlashVFX();
    if (moment == "Hit") StartCharge();
}

void ScytheReapingCharge::SetVFX(std::string slash, std::string trail, std::string hit, std::string execute) {
    slashVFX = std::move(slash);
    dashTrailVFX = std::move(trail);
    hitVFX = std::move(hit);
    executeVFX = std::move(execute);
}

} // namespace ostras
