/*
 * Blows, bleed ticks and bleed detonations all run through ReceiveDamage, which rolls dodge and
 * block, scales what is left, hands it to shield and HP, and calls Die once HP is gone. Die locks
 * input and, unless a running fight decides the outcome, starts the respawn routine, which ends at
 * the spawn pose with full HP and the lock lifted. TickStatus ages the status effects: silence,
 * execution mark and slow count down by frame time, while bleed, curse and ascension hold an end
 * time on the clock. Knock-back, death and respawn share a single input lock flag.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "base/Format.h"
#include "base/Math.h"
#include "base/Numbers.h"
#include "engine/animation/Animator.h"
#include "engine/effects/Effects.h"
#include "engine/physics/CharacterMover.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "game/arena/ArenaBattleManager.h"
#include "game/frame/NumberFormatter.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/CombatCalculator.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/hero/combat/RageSystem.h"
#include "game/hero/view/PlayerModelSwapper.h"
#include "game/modes/dungeon/DungeonGameManager.h"
#include "game/modes/pantheon/PantheonGameManager.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillContract.h"
#include "game/skills/WeaponSkillManager.h"
#include "game/stage/BossStageManager.h"
#include "game/stage/EnemySpawner.h"

// What hurts and hinders the hero: blows, status effects, death and the way back.
namespace ostras {
namespace {

/// Immortal Blade leaves the hero this share of max HP, and says so in gold.
constexpr float IMMORTAL_BLADE_HP = 0.1f;
constexpr Color IMMORTAL_COLOR{1.0f, 0.92156863f, 0.015686275f, 1.0f};

constexpr float HIT_EFFECT_LIFETIME = 1.5f;
// Seconds the input stays locked after the push itself has ended.
constexpr float KNOCK_BACK_RECOVERY = 0.2f;

// The hero's numbers when the scene has no look for them.
constexpr Color DODGE_WITHOUT_SETTINGS{0.0f, 1.0f, 1.0f, 1.0f};
// Unlike its neighbours, this colour is used even when the scene has popup settings.
constexpr Color BLOCK_COLOR{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color SHIELD_WITHOUT_SETTINGS{0.35f, 0.75f, 1.0f, 1.0f};
constexpr Color CRIT_WITHOUT_SETTINGS{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color HIT_WITHOUT_SETTINGS{1.0f, 1.0f, 1.0f, 1.0f};
// Also stands in when the settings exist but their format is empty.
constexpr std::string_view SHIELD_FORMAT = "({0})";

/// An arena battle runs: the duel keeps the hero's own flinches and its way back out of it.
bool InArenaBattle() {
    const ArenaBattleManager* battle = ArenaBattleManager::Instance.Get();
    return battle && battle->IsBattleActive();
}

std::string WholeAmount(float amount) {
    // A float outside the int64 range has no defined plain cast, hence the saturating one.
    return NumberFormatter::Format(SaturateCast<int64_t>(amount));
}

/// What the shield took and what HP lost, over the hero.
void ShowIntake(Vec3 at, const DamageIntake& intake, bool isCrit) {
    const DamagePopupConfig* settings = DamagePopupConfig::Instance.Get();
    // Shield and HP loss are separate popups, so one blow can show both: of 100 damage with 30
    // absorbed, the 30 appears in the shield pattern at its offset and the 70 as an ordinary
    // number.
    if (intake.AnyAbsorbed()) {
        const std::string_view pattern =
            settings && !settings->shieldAbsorbFormat.empty() ? settings->shieldAbsorbFormat : SHIELD_FORMAT;
        const Vec3 offset = settings ? settings->shieldAbsorbOffset : Vec3{0.0f, 0.5f, 0.0f};
        DamagePopup::Spawn(at + offset, format::Fill(pattern, {WholeAmount(intake.absorbedByShield)}),
                           settings ? settings->shieldAbsorbColor : SHIELD_WITHOUT_SETTINGS, false, true);
    }
    if (intake.hpLost > 0.0f) {
        Color color = isCrit ? CRIT_WITHOUT_SETTINGS : HIT_WITHOUT_SETTINGS;
        if (settings) color = isCrit ? settings->playerCritColor : settings->playerHitColor;
        DamagePopup::Spawn(at, WholeAmount(intake.hpLost), color, isCrit, true);
    }
}

} // namespace

// The order is fixed: roll, block, mitigation, shield and HP, then the passives that may undo a
// death, then the health event, and Die last. A true-damage hit skips the dodge, crit and block
// rolls but is still reduced by a mitigation window.
void PlayerController::ReceiveDamage(const EnemyHit& hit) {
    if (IsDead() || _isInvincible || BossStageManager::DamageLocked()) return;

    float damage = hit.attack;
    bool isCrit = false;
    if (!hit.trueDamage) {
        const DamageResult roll = CombatCalculator::CalcEnemyToPlayer(hit, stats);
        const DamagePopupConfig* settings = DamagePopupConfig::Instance.Get();
        if (roll.isMiss) {
            DamagePopup::Spawn(Owner().Position(), "DODGE", settings ? settings->dodgeColor : DODGE_WITHOUT_SETTINGS,
                               false, true);
            // A dodge ends the blow here: no damage, no hit effect, no health event.
            return;
        }
        damage = roll.finalDamage;
        isCrit = roll.isCrit;
        if (stats.RollBlock()) {
            DamagePopup::Spawn(Owner().Position(), "BLOCK", BLOCK_COLOR, false, true);
            // The constant is multiplied in, so it is the share of damage that remains after a
            // block, not the share removed.
            damage *= PlayerStats::BLOCK_REDUCTION;
        }
    }
    if (Time::PreciseNow() < _mitigationUntil) damage *= _mitigationMultiplier;

    const DamageIntake intake = stats.TakeDamage(damage);
    // The dealer hears only of HP really lost; a blow the shield swallows whole is not reported.
    // The reference is resolved now because the dealer may be gone when its blow lands.
    if (intake.hpLost > 0.0f)
        if (IPlayerDamageDealer* dealer = hit.dealer.Get()) dealer->OnDamageDealtToPlayer(intake.hpLost);

    if (hit.tag.IsMelee() && !playerHitVFXTemplate.empty() && !InArenaBattle())
        if (Object* effect = Effects::Spawn(playerHitVFXTemplate, Owner().Position() + UP))
            Destroy(*effect, HIT_EFFECT_LIFETIME);

    PassiveSkillTree* tree = PassiveSkillTree::Instance.Get();
    // The passive is asked only when this blow has killed, since the earlier conditions
    // short-circuit. It must come before the health event and the final death check, so that
    // listeners see the restored HP and Die is not run.
    if (IsDead() && tree && tree->TryImmortalBlade()) {
        // The killing blow is refused once in a while: the hero stands up again, briefly untouchable.
        stats.currentHP = stats.maxHP * IMMORTAL_BLADE_HP;
        ActivateInvincibility(tree->GetImmortalBladeDuration());
        DamagePopup::Spawn(Owner().Position(), "IMMORTAL", IMMORTAL_COLOR, false, true);
    }
    OnHealthChanged.Raise(stats.currentHP, stats.maxHP);
    if (!IsDead() && tree) {
        const float threshold = tree->GetCrisisNovaThreshold();
        // The threshold is a share of max HP: 0.3 with 1000 max HP fires at 300 or less, and 0
        // turns the nova off. TryCrisisNova stands last so that it is asked only when HP is low
        // enough. A hero just saved at 10% HP can qualify as well.
        if (threshold > 0.0f && stats.currentHP <= threshold * stats.maxHP && tree->TryCrisisNova())
            WeaponSkillManager::CrisisNova(Owner());
    }
    // A silent hit hides these numbers only; the dodge and block texts above still appear.
    if (!hit.silent) ShowIntake(Owner().Position(), intake, isCrit);
    if (IsDead()) Die();
}

// Skills, actions and triggers are ended before "Die" is set, so that nothing left over from the
// fight competes with it in the animator. The input lock stays until StandAtSpawn lifts it.
void PlayerController::Die() {
    CancelAllSkills();
    EndActions();
    SetInputLocked(true);
    ClearAllCombatTriggers();
    if (_anim) _anim->SetTrigger("Die");
    // A boss fight decides what a death there means, and so do a dungeon run, a pantheon run and an arena battle:
    // the death ends them.
    const bool fightHandles = (BossStageManager::Instance && BossStageManager::Instance->IsBossActive()) ||
                              DungeonGameManager::Instance || PantheonGameManager::Instance || InArenaBattle();
    // The fight check above is taken before this event because listeners may end the fight and
    // change its answer. Death and respawn state are read after it, because a listener may already
    // have brought the hero back.
    OnPlayerDied.Raise();
    if (!fightHandles && IsDead() && !_isRespawning) Respawn();
}

void PlayerController::ApplySlow(float percent, float duration) {
    if (percent <= 0.0f || duration <= 0.0f) return;
    _slowPercent = std::max(_slowPercent, Clamp01(percent));
    _slowTimer = std::max(_slowTimer, duration);
}

void PlayerController::ClearSlow() {
    _slowPercent = 0.0f;
    _slowTimer = 0.0f;
}

float PlayerController::SlowMultiplier() const {
    return _slowTimer > 0.0f ? Clamp01(1.0f - _slowPercent) : 1.0f;
}

Ref<Object> PlayerController::AttachStatusEffect(const std::string& effect) {
    if (effect.empty()) return {};
    return Effects::Spawn(effect, Owner().Position(), Owner().Rotation(), &Owner());
}

// Takes the field itself and empties it, so the next application can show its effect again. An
// effect that is already gone is simply forgotten.
void PlayerController::DestroyStatusEffect(Ref<Object>& effect) {
    if (Object* shown = effect.Get()) Destroy(*shown);
    effect.Reset();
}

// A repeat keeps the longer of the remaining and the new time; durations do not add up.
// ApplyExecutionMark works the same way.
void PlayerController::ApplySilence(float duration, std::string effect) {
    if (duration <= 0.0f) return;
    _silenceTimer = std::max(_silenceTimer, duration);
    if (!_silenceVFX) _silenceVFX = AttachStatusEffect(effect);
}

void PlayerController::ClearSilence() {
    _silenceTimer = 0.0f;
    DestroyStatusEffect(_silenceVFX);
}

void PlayerController::ApplyExecutionMark(float duration, std::string effect) {
    if (duration <= 0.0f) return;
    _executionMarkTimer = std::max(_executionMarkTimer, duration);
    if (!_executionMarkVFX) _executionMarkVFX = AttachStatusEffect(effect);
}

void PlayerController::ClearExecutionMark() {
    _executionMarkTimer = 0.0f;
    DestroyStatusEffect(_executionMarkVFX);
}

// Every valid call renews the expiry and overwrites the damage for all stacks: two stacks at 10
// joined by one at 20 tick for 60. At the stack limit it still refreshes but returns false. A
// limit below 1 counts as 1, and the interval is at least 0.1 s.
bool PlayerController::ApplyBleedStack(float attackPerTick, float duration, float tickInterval, int maxStacks,
                                       std::string effect) {
    if (attackPerTick <= 0.0f || duration <= 0.0f) return false;
    const float interval = std::max(tickInterval, 0.1f);
    const double now = Time::PreciseNow();
    // Only the first stack schedules the tick; otherwise steady reapplication would keep pushing
    // it away.
    if (_bleedStackCount == 0) _bleedNextTick = now + interval;
    _bleedAttackPerStack = attackPerTick;
    _bleedTickInterval = interval;
    _bleedExpire = now + duration;
    const bool added = _bleedStackCount < std::max(maxStacks, 1);
    if (added) ++_bleedStackCount;
    if (!_bleedVFX) _bleedVFX = AttachStatusEffect(effect);
    return added;
}

float PlayerController::DetonateBleed(DamageTag tag) {
    if (_bleedStackCount <= 0) return 0.0f;
    const double remaining = _bleedExpire - Time::PreciseNow();
    // A started interval counts as a whole tick: 3 stacks at 10 with 2.5 s left and a 1 s interval
    // give 3 ticks, so 10 * 3 * 3 * 1.8 = 162.
    const float ticks = std::max(std::ceil(static_cast<float>(remaining) / _bleedTickInterval), 0.0f);
    const float damage = _bleedAttackPerStack * static_cast<float>(_bleedStackCount) * ticks * BLEED_DETONATION_FACTOR;
    // The bleed is cleared only after its numbers are read, and before the blow, so the blow lands
    // on a hero who no longer bleeds. The amount returned is what was sent, before dodge, block,
    // mitigation or shield.
    ClearBleed();
    if (damage > 0.0f) ReceiveDamage({.attack = damage, .critChance = 0.0f, .critDamage = 1.0f, .tag = tag});
    return damage;
}

void PlayerController::ClearBleed() {
    _bleedStackCount = 0;
    _bleedAttackPerStack = 0.0f;
    _bleedExpire = 0.0;
    DestroyStatusEffect(_bleedVFX);
}

int PlayerController::ApplyCurseStack(float duration, int maxStacks, std::string effect) {
    if (duration <= 0.0f) return _curseStackCount;
    _curseExpire = Time::PreciseNow() + duration;
    if (_curseStackCount < std::max(maxStacks, 1)) ++_curseStackCount;
    if (!_curseVFX) _curseVFX = AttachStatusEffect(effect);
    return _curseStackCount;
}

void PlayerController::ClearCurse() {
    _curseStackCount = 0;
    _curseExpire = 0.0;
    DestroyStatusEffect(_curseVFX);
}

void PlayerController::TickStatus(float dt) {
    const double now = Time::PreciseNow();
    // The effect is tested as well as the timer, so one left showing without a running timer is
    // also taken down.
    if (_silenceTimer > 0.0f || _silenceVFX) {
        _silenceTimer -= dt;
        if (_silenceTimer <= 0.0f) ClearSilence();
    }
    if (_executionMarkTimer > 0.0f || _executionMarkVFX) {
        _executionMarkTimer -= dt;
        if (_executionMarkTimer <= 0.0f) ClearExecutionMark();
    }
    if (_slowTimer > 0.0f) {
        _slowTimer -= dt;
        if (_slowTimer <= 0.0f) ClearSlow();
    }
    if (_bleedStackCount > 0) {
        // Expiry is tested before the tick, so a 3 s bleed with a 1 s interval ticks after about 1
        // s and 2 s and is cleared at 3 s. The next tick is set from now, so a long frame deals
        // one tick rather than several.
        if (now >= _bleedExpire) {
            ClearBleed();
        } else if (now >= _bleedNextTick) {
            _bleedNextTick = now + _bleedTickInterval;
            ReceiveDamage({.attack = _bleedAttackPerStack * static_cast<float>(_bleedStackCount),
                           .critChance = 0.0f,
                           .critDamage = 1.0f,
                           .tag = DamageTag::MeleePhysic});
        }
    }
    if (_curseStackCount > 0 && now >= _curseExpire) ClearCurse();
    // Ascension also ends as soon as the stat that grants it drops to zero.
    if (_ascensionStacks > 0 && (now >= _ascensionExpire || stats.ascensionPerStack <= 0.0f)) ClearAscension();
}

void PlayerController::ApplyKnockBack(Vec3 sourcePos, float distance, float duration) {
    SetInputLocked(true);
    Vec3 away = Normalized(Owner().Position() - sourcePos);
    away.y = 0.0f;
    // The direction is flattened after being normalized, so a source almost straight above or
    // below leaves next to nothing. The hero is then pushed backwards instead.
    if (SquaredLength(away) < 0.01f) away = -Owner().Forward();
    if (_anim && !InArenaBattle()) _anim->SetTrigger("GetHit");
    StartRoutine(KnockBackRoutine(away, distance, duration));
}

// The push starts at distance / duration and fades linearly: 4 over 0.4 s starts at 10 and is down
// to 5 at 0.2 s. A duration of zero moves nothing but still holds the lock for the recovery time.
Routine PlayerController::KnockBackRoutine(Vec3 direction, float distance, float duration) {
    const float speed = duration > 0.0f ? distance / duration : 0.0f;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        const float dt = Time::Delta();
        elapsed += dt;
        // Fetched anew each frame, since the mover may vanish or be disabled while the routine
        // waits.
        CharacterMover* mover = _cc.Get();
        if (mover && mover->IsEnabled()) mover->Move(direction * speed * (1.0f - Clamp01(elapsed / duration)) * dt);
        co_await WaitFrame();
    }
    co_await WaitSeconds(KNOCK_BACK_RECOVERY);
    // A hero who died during the push stays locked; unlocking is then the respawn's task.
    if (!IsDead()) SetInputLocked(false);
}

void PlayerController::ApplyMitigationWindow(float reduction, float duration) {
    if (reduction <= 0.0f || duration <= 0.0f) return;
    // The cap lets at least a tenth of the damage through.
    const float multiplier = 1.0f - std::min(reduction, 0.9f);
    const double now = Time::PreciseNow();
    // A weaker window cannot dilute a stronger one, only prolong it: with 0.5 active for 2 s, a
    // new 0.2 for 5 s leaves 0.5 for 5 s. An equal or stronger one replaces both strength and end
    // time, even if it ends sooner.
    if (HasMitigationWindow() && multiplier > _mitigationMultiplier) {
        _mitigationUntil = std::max(_mitigationUntil, now + duration);
        return;
    }
    _mitigationMultiplier = multiplier;
    _mitigationUntil = now + duration;
}

float PlayerController::GetMitigationMultiplier() const {
    return HasMitigationWindow() ? _mitigationMultiplier : 1.0f;
}

bool PlayerController::HasMitigationWindow() const {
    return Time::PreciseNow() < _mitigationUntil;
}

void PlayerController::ApplyAscensionStack() {
    // At most one stack is added per frame, however many calls arrive in it. At full stacks a call
    // still renews the expiry.
    if (stats.ascensionPerStack <= 0.0f || _ascensionFrame == Time::Frame()) return;
    _ascensionFrame = Time::Frame();
    _ascensionExpire = Time::PreciseNow() + ASCENSION_DURATION;
    if (_ascensionStacks < MAX_ASCENSION_STACKS) ++_ascensionStacks;
}

void PlayerController::ClearAscension() {
    _ascensionStacks = 0;
    _ascensionExpire = 0.0;
    _ascensionFrame = -1;
}

void PlayerController::ActivateInvincibility(float duration) {
    _isInvincible = true;
    _invincibleTimer = std::max(_invincibleTimer, duration);
}

// A plain flag, not a count: one unlock releases it however many callers locked it. Locking also
// ends the current actions and clears the triggers; unlocking does neither.
void PlayerController::SetInputLocked(bool locked) {
    _inputLocked = locked;
    if (_anim) _anim->SetBool("isKnockedDown", locked);
    if (!locked) return;
    EndActions();
    ClearAllCombatTriggers();
}

void PlayerController::Respawn() {
    if (_isRespawning) return;
    _respawnRoutine = StartRoutine(RespawnRoutine());
}

Routine PlayerController::RespawnRoutine() {
    _isRespawning = true;
    if (respawnPopup) respawnPopup->SetActive(true);
    float timer = respawnDelay;
    while (timer > 0.0f) {
        // Rounding up shows 3 from the start of a 3 s delay and 1 during the last second, never 0.
        if (respawnCountdownText) respawnCountdownText->SetText(std::to_string(static_cast<int>(std::ceil(timer))));
        co_await WaitFrame();
        timer -= Time::Delta();
    }
    if (respawnPopup) respawnPopup->SetActive(false);
    StandAtSpawn();
    if (auto spawner = EnemySpawner::Instance) spawner->ResetPath();
    if (PassiveSkillTree* tree = PassiveSkillTree::Instance.Get()) tree->ResetStageState();
    OnHealthChanged.Raise(stats.maxHP, stats.maxHP);
    OnPlayerRespawned.Raise();
    // Cleared after the events, so a listener that calls Respawn from them is refused rather than
    // starting a second countdown.
    _isRespawning = false;
}

void PlayerController::StandAtSpawn() {
    stats.currentHP = stats.maxHP;
    EndActions();
    SetInputLocked(false);
    CancelAllSkills();
    ClearAllCombatTriggers();
    CharacterMover* mover = _cc.Get();
    // The mover is off while the pose is written, so that it takes no part in the jump. Vertical
    // speed is zeroed so that an earlier fall does not continue at the spawn point.
    if (mover) mover->SetEnabled(false);
    Owner().SetPosition(_spawnPosition);
    Owner().SetRotation(_spawnRotation);
    _verticalVelocity = 0.0f;
    if (mover) mover->SetEnabled(true);
    if (_anim) _anim->Rebind();
    if (WeaponSkillManager* skills = WeaponSkillManager::Instance.Get()) skills->Refresh();
}

void PlayerController::InstantRespawn() {
    // The countdown is stopped first; left running, it would move the hero and raise the respawn
    // events a second time.
    StopRoutine(_respawnRoutine);
    if (respawnPopup) respawnPopup->SetActive(false);
    _isRespawning = false;
    _forceIdle = false;
    StandAtSpawn();
    OnHealthChanged.Raise(stats.maxHP, stats.maxHP);
    OnPlayerRespawned.Raise();
}

void PlayerController::FullReset() {
    FullHeal();
    // Cooldowns live both in this array and in the skill manager, so both must be reset.
    _skillCooldowns.fill(0.0f);
    if (WeaponSkillManager* skills = WeaponSkillManager::Instance.Get()) skills->ResetAllCooldowns();
    _dashTimer = 0.0f;
}

void PlayerController::FullHeal() {
    stats.currentHP = stats.maxHP;
    OnHealthChanged.Raise(stats.maxHP, stats.maxHP);
}

// Leaves HP, status effects and the input lock as they are; it resets actions, combo, cooldowns,
// rage and a god look.
void PlayerController::ResetCombatState() {
    _isAttacking = false;
    _isUsingSkill = false;
    _isDashing = false;
    _actionResetTime = 0.0;
    _dashTimer = 0.0f;
    _comboTimer = 0.0f;
    _attackTimer = 0.0f;
    _comboStep = 0;
    _currentHitIndex = 0;
    if (_anim) {
        _anim->SetBool("IsAttacking", false);
        ClearAllCombatTriggers();
    }
    _skillCooldowns.fill(0.0f);
    if (WeaponSkillManager* skills = WeaponSkillManager::Instance.Get()) skills->ResetAllCooldowns();
    if (RageSystem* rage = RageSystem::Instance.Get()) rage->ResetRage();
    if (PlayerModelSwapper* looks = PlayerModelSwapper::Instance.Get(); looks && looks->IsGodActive())
        looks->ActivateDefault();
}

// Clearing here also destroys the attached effects, which would otherwise outlast the state they
// stand for.
void PlayerController::OnDisable() {
    ClearSilence();
    ClearExecutionMark();
    ClearSlow();
    ClearBleed();
    ClearCurse();
    ClearAscension();
}

} // namespace ostras
