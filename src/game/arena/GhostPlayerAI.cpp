/*
 * Drives the arena opponent through its fight. Step runs timers and statuses, then waits out an
 * action under way, chases the hero, or picks a skill or combo step. A combo step sets flags and
 * an animation trigger; its blow, effects and end come back as animation events through OnMessage,
 * with a time-out in case the end does not arrive. Damage taken passes through TakeDamageRaw,
 * which may lead to Die. The private HP and defences are the real values, and SyncBody copies them
 * to the fields the hero's side reads.
 */
#include "game/arena/GhostPlayerAI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/animation/Animator.h"
#include "engine/effects/Effects.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/frame/NumberFormatter.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/DamagePopup.h"

/// The ghost's fight: its frame of chasing and choosing, its basic combo, the blows it takes and its death. Its
/// set-up from the snapshot is in GhostSetup.cpp, its skills in GhostSkills.cpp, the blows it deals in GhostHits.cpp.
namespace ostras {
namespace {

constexpr float BRAIN_DAMAGE_REDUCTION_CAP = 0.8f;
constexpr float BRAIN_COOLDOWN_REDUCTION_CAP = 0.8f;
constexpr float BRAIN_MITIGATION_CAP = 0.9f;
constexpr float BRAIN_STAFF_BASIC_RADIUS = 3.0f;
constexpr float BRAIN_MELEE_REACH_SHARE = 1.5f;
constexpr float BRAIN_SKILL_END_PAUSE = 0.5f;
constexpr float BRAIN_EFFECT_SECONDS = 1.5f;
constexpr float BRAIN_FACING_THRESHOLD = 0.001f;
constexpr float BRAIN_IMMORTAL_SHARE = 0.1f;
constexpr Vec3 BRAIN_NUMBER_OFFSET{0.0f, 1.2f, 0.0f};
constexpr Vec3 BRAIN_EFFECT_LIFT{0.0f, 0.5f, 0.0f};
constexpr Color BRAIN_CRIT_COLOR{1.0f, 0.1f, 0.1f, 1.0f};
constexpr Color BRAIN_HIT_COLOR{0.9f, 0.35f, 0.1f, 1.0f};

bool BrainIgnoresRange(GhostSkillBehavior behavior) {
    return behavior == GhostSkillBehavior::SelfBuff || behavior == GhostSkillBehavior::ShieldThenBurst;
}

bool BrainIsDash(GhostSkillBehavior behavior) {
    return behavior == GhostSkillBehavior::DashForward || behavior == GhostSkillBehavior::MultiDashAndSlam;
}

/// The slot an "OnSkillN..." event names (N from 1 to 6), or -1.
int BrainSlotOfEvent(std::string_view name, std::string_view prefix, std::string_view suffix) {
    // "OnSkill3Hit" is 7 + 1 + 3 letters long and gives slot 2. The exact length keeps out longer
    // names such as "OnSkill4SlamHit", which OnMessage handles by itself.
    if (name.size() != prefix.size() + 1 + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return -1;
    const char digit = name[prefix.size()];
    if (digit < '1' || digit > '6') return -1;
    return digit - '1';
}

} // namespace

// ---- Creation

void GhostPlayerAI::OnCreate() {
    // A ghost that was never set up has no hit points for the hero's side to read.
    maxHP = currentHP = 0.0f;
    defense = magicResist = 0.0f;
}

// ---- The frame

void GhostPlayerAI::Update() {
    Step(Time::Delta());
}

void GhostPlayerAI::Step(float dt) {
    // While a skill executes nothing below runs: cooldowns, regeneration and status ticks wait for
    // its end.
    if (_isDead || !_fighting || !_target || _isExecutingSkill) return;
    TickPassiveTimers(dt);
    if (_hpRegen > 0.0f && _currentHP < _maxHP) {
        // Regeneration is a share of the maximum per second: 0.02 of 5000 HP restores 100.
        _currentHP = std::min(_maxHP, _currentHP + _hpRegen * _maxHP * dt);
        SyncBody();
    }
    TickWeaponSpecial();
    TickMomentum(dt);
    TickCrisisNova(dt);
    // The hero's blow may have ended the fight inside any of the ticks above.
    if (_isDead || !_fighting || !_target) return;

    _attackTimer -= dt;
    for (float& cooldown : _skillCD) cooldown -= dt;
    // The window for the next step runs between swings and not during one; when it closes, the
    // combo starts again from the first step.
    if (_comboStep > 0 && !_isAttacking) {
        _comboResetTimer -= dt;
        if (_comboResetTimer <= 0.0f) _comboStep = 0;
    }
    if (_isAttacking) {
        _actionTimeout -= dt;
        // A transition counts as part of the action, because the tagged state may not be the
        // current one while the animator blends.
        const bool holds = _actionTimeout > 0.0f && _anim && _anim->Controller() &&
                           (_anim->CurrentStateInfo().HasTag("Attack") || _anim->IsInTransition());
        // Without a controller only the end events or the time-out end the action.
        if (_actionTimeout <= 0.0f || (_anim && _anim->Controller() && !holds)) {
            // Ends the action without its event. _comboStep is kept, so the combo can still go on
            // within its window.
            _isAttacking = false;
            SetAnimBool("IsAttacking", false);
        }
        return;
    }

    const float distance = Distance(Owner().Position(), _target->Position());
    // The ghost also stops short of basic range for a ready skill: with a basic range of 2 and a
    // ready skill of range 8 it halts at 6, and while that skill cools down it walks on.
    if (distance <= _attackRange || (distance <= Reach() && AnySkillReady(distance))) {
        StopMoving();
        FaceTarget();
        if (_attackTimer <= 0.0f) ChooseAction(distance);
    } else if (distance <= chaseRange) {
        FaceTarget();
        MoveTo(_target->Position());
    } else {
        StopMoving();
    }
}

void GhostPlayerAI::MoveTo(Vec3 position) {
    // Path orders go to an agent that is enabled and on the mesh; the walking animation is set
    // either way.
    if (_agent && _agent->IsActiveAndEnabled() && _agent->IsOnNavMesh()) _agent->SetDestination(position);
    SetAnimFloat("Speed", 1.0f);
}

void GhostPlayerAI::StopMoving() {
    if (_agent && _agent->IsActiveAndEnabled() && _agent->IsOnNavMesh()) _agent->ResetPath();
    SetAnimFloat("Speed", 0.0f);
}

void GhostPlayerAI::FaceTarget() {
    if (!_target) return;
    const Vec3 toward = Flat(_target->Position() - Owner().Position());
    // Within about 0.03 units the direction means little, and a zero vector cannot be normalised,
    // so the old facing stays.
    if (SquaredLength(toward) <= BRAIN_FACING_THRESHOLD) return;
    Owner().SetRotation(LookRotation(Normalized(toward)));
}

// ---- Choosing

bool GhostPlayerAI::SlotUsable(int slot) const {
    // Table, cooldowns and mask may differ in length, so the slot must fit all three before it is
    // used.
    if (slot < 0 || !_activeSkills || std::cmp_greater_equal(slot, _activeSkills->size()) ||
        std::cmp_greater_equal(slot, _skillCD.size()))
        return false;
    if (!_equippedMask || std::cmp_greater_equal(slot, _equippedMask->size()) ||
        !(*_equippedMask)[static_cast<size_t>(slot)])
        return false;
    const GhostSkillConfig& cfg = (*_activeSkills)[static_cast<size_t>(slot)];
    // A slot with a base cooldown of 0 is never chosen, whatever its timer says.
    return cfg.baseCooldown > 0.0f && _skillCD[static_cast<size_t>(slot)] <= 0.0f;
}

bool GhostPlayerAI::IsSkillReady(int slot, float distance) const {
    if (!SlotUsable(slot)) return false;
    const GhostSkillConfig& cfg = (*_activeSkills)[static_cast<size_t>(slot)];
    // A dash covers distance itself, so its own range does not hold it back; Step still limits it
    // by Reach.
    return BrainIsDash(cfg.behavior) || distance <= cfg.range;
}

bool GhostPlayerAI::AnySkillReady(float distance) const {
    for (int slot = 0; slot < SKILL_SLOTS; ++slot)
        if (IsSkillReady(slot, distance)) return true;
    return false;
}

float GhostPlayerAI::Reach() const {
    float reach = _attackRange;
    if (!_activeSkills) return reach;
    for (size_t slot = 0; slot < _activeSkills->size(); ++slot) {
        const bool equipped = _equippedMask && slot < _equippedMask->size() && (*_equippedMask)[slot];
        const GhostSkillConfig& cfg = (*_activeSkills)[slot];
        // Slots still cooling down count too; Step asks AnySkillReady separately.
        if (equipped && cfg.baseCooldown > 0.0f) reach = std::max(reach, cfg.range);
    }
    return reach;
}

void GhostPlayerAI::ChooseAction(float distance) {
    // SlotUsable refuses every slot without a mask, so one is built before the search.
    if (!_equippedMask) RebuildEquippedMask();
    if (_comboStep != 0) {
        // A combo under way goes on before any skill.
        StartComboStep();
        return;
    }
    int best = -1;
    int32_t bestPriority = 0;
    float bestKey = 0.0f;
    for (int slot = 0; slot < SKILL_SLOTS; ++slot) {
        if (!SlotUsable(slot)) continue;
        const GhostSkillConfig& cfg = (*_activeSkills)[static_cast<size_t>(slot)];
        float key = 0.0f;
        if (BrainIgnoresRange(cfg.behavior)) {
            // The lowest possible key lets these skills win a tie within their priority at any
            // distance, but not against a higher priority.
            key = std::numeric_limits<float>::lowest();
        } else {
            if (!IsSkillReady(slot, distance)) continue;
            // At melee distance the shortest reach of the top priority, further off the longest.
            key = distance <= _attackRange ? cfg.range : -cfg.range;
        }
        // With a basic range of 2 and two skills of equal priority with ranges 3 and 8, the keys
        // at distance 1.5 are 3 and 8, so the short one wins; at 2.5 they are -3 and -8, so the
        // long one does. Equal keys leave the lower slot.
        if (best < 0 || cfg.priority > bestPriority || (cfg.priority == bestPriority && key < bestKey)) {
            best = slot;
            bestPriority = cfg.priority;
            bestKey = key;
        }
    }
    if (best >= 0)
        CastSkill(best);
    else if (distance <= _attackRange)
        StartComboStep();
}

void GhostPlayerAI::CastSkill(int slot) {
    GhostSkillConfig& cfg = (*_activeSkills)[static_cast<size_t>(slot)];
    float reduction = _cooldownReduction;
    // These two passives shorten a dash in the first slot alone.
    if (slot == 0 && cfg.behavior == GhostSkillBehavior::DashForward) {
        if (_weaponType == WeaponType::Sword) reduction += GetPhantomSlashCDR() / 100.0f;
        if (_weaponType == WeaponType::Scythe) reduction += GetReapingChargeCDR() / 100.0f;
    }
    // A cooldown of 10 s with reductions of 0.3 and 0.15 becomes 5.5 s; the cap of 0.8 leaves at
    // least a fifth.
    _skillCD[static_cast<size_t>(slot)] =
        cfg.GetCooldown() * (1.0f - std::min(reduction, BRAIN_COOLDOWN_REDUCTION_CAP));
    // No animation is triggered here to send the effect event, so the effect is spawned directly.
    // Neither _isAttacking nor _attackTimer is set, and the ghost may act again in the next frame.
    if (CastsInstantly(cfg)) {
        RunBehaviorAtCast(slot, cfg);
        SpawnSkillCastVFX(slot);
        return;
    }
    _isAttacking = true;
    _actionTimeout = TIMEOUT;
    _attackTimer = 1.0f / _attackSpeed;
    SetAnimBool("IsAttacking", true);
    SetAnimTrigger(cfg.animTrigger);
    RunBehaviorAtCast(slot, cfg);
}

// ---- The combo

void GhostPlayerAI::StartComboStep() {
    _vfxHitIndex = 0;
    _isAttacking = true;
    _actionTimeout = TIMEOUT;
    // Keeps the step being played for the hit and effect events, since _comboStep moves on to the
    // next one below.
    _currentStep = _comboStep;
    _attackTimer = 1.0f / _attackSpeed;
    SetAnimBool("IsAttacking", true);
    SetAnimTrigger(_comboStep == 0 ? "Attack1" : _comboStep == 1 ? "Attack2" : "Attack3");
    // Runs 0, 1, 2, 0; the 0 after the third step tells OnAttackEnd that the combo is complete.
    _comboStep = (_comboStep + 1) % 3;
    _comboResetTimer = COMBO_WINDOW;
}

void GhostPlayerAI::OnAttackHitFrame() {
    if (_isDead || !_target) return;
    const size_t step = static_cast<size_t>(std::clamp(_currentStep, 0, 2));
    const float stepMultiplier = step < _stepMultiplier.size() ? _stepMultiplier[step] : 1.0f;
    const int hits = step < _hitsPerStep.size() ? _hitsPerStep[step] : 1;
    // The step's damage is shared among its hits: 1.5 over 3 hits is 0.5 each. The floor of 1
    // prevents a division by zero.
    const float multiplier = stepMultiplier / static_cast<float>(std::max(1, hits));
    // Copied before the blow, which may end the fight; the staff's effects use the copy and need
    // no target.
    const Vec3 heroAt = _target->Position();
    if (_weaponType == WeaponType::Staff) {
        // The bolt lands where the hero stands.
        DealDamageInRadius(heroAt, BRAIN_STAFF_BASIC_RADIUS, multiplier, true);
        if (_activeVFX) {
            for (const std::string* effect : {&_activeVFX->staffBasicVFX, &_activeVFX->staffBasicHitVFX})
                if (!effect->empty())
                    if (Object* shown = Effects::Spawn(*effect, heroAt + BRAIN_EFFECT_LIFT))
                        Destroy(*shown, BRAIN_EFFECT_SECONDS);
        }
        return;
    }
    // Half as far again as the basic range: with 2 the blow lands up to 3, so a small step back
    // during the swing does not escape it.
    if (Distance(Owner().Position(), heroAt) > BRAIN_MELEE_REACH_SHARE * _attackRange) return;
    DealDamageToPlayer(multiplier, true);
    // The blow may have ended the fight.
    if (_isDead || !_target) return;
    SpawnSkillHitVFX(-1, _target->Position());
}

void GhostPlayerAI::OnAttackEnd() {
    // While the hero is in basic range the next step follows at once, without waiting for
    // _attackTimer; otherwise the combo ends.
    if (_comboStep != 0 && _fighting && !_isDead && _target &&
        Distance(Owner().Position(), _target->Position()) <= _attackRange) {
        _vfxHitIndex = 0;
        _currentStep = _comboStep;
        _actionTimeout = TIMEOUT;
        // A trigger left over from an earlier step could fire late and play the wrong swing.
        if (_anim && _anim->Controller())
            for (const char* trigger : {"Attack1", "Attack2", "Attack3"}) _anim->ResetTrigger(trigger);
        SetAnimBool("IsAttacking", true);
        SetAnimTrigger(_comboStep == 2 ? "Attack3" : "Attack2");
        _comboStep = (_comboStep + 1) % 3;
        _comboResetTimer = COMBO_WINDOW;
        return;
    }
    OnAttackFullEnd();
}

void GhostPlayerAI::OnAttackFullEnd() {
    _isAttacking = false;
    // Drops the rest of the combo as well, unlike the time-out in Step.
    _comboStep = 0;
    _attackTimer = 1.0f / _attackSpeed;
    SetAnimBool("IsAttacking", false);
}

void GhostPlayerAI::OnSkillAnimationEnd() {
    _isAttacking = false;
    // Replaces whatever is left of the wait that CastSkill set.
    _attackTimer = BRAIN_SKILL_END_PAUSE;
    SetAnimBool("IsAttacking", false);
}

void GhostPlayerAI::OnAttackSlashVFX() {
    if (!_activeVFX || _weaponType == WeaponType::Staff) return;
    const std::vector<NormalAttackVFX>& steps = _activeVFX->attackSteps;
    if (_currentStep < 0 || std::cmp_greater_equal(_currentStep, steps.size())) return;
    const NormalAttackVFX& entry = steps[static_cast<size_t>(_currentStep)];
    // Counts the effect events of this step: with two hit effects the first two events take one
    // each, and a third event, or an empty entry, falls back to the slash effect.
    const int index = _vfxHitIndex++;
    const std::string& effect =
        std::cmp_less(index, entry.hitVFX.size()) && !entry.hitVFX[static_cast<size_t>(index)].empty()
            ? entry.hitVFX[static_cast<size_t>(index)]
            : entry.slashVFX;
    if (effect.empty()) return;
    const Object& self = Owner();
    // The offset is in the ghost's own frame, so it turns with the ghost.
    const Vec3 at = self.Position() + self.Rotation() * entry.positionOffset;
    if (Object* shown = Effects::Spawn(effect, at, self.Rotation() * Euler(entry.rotationOffset)))
        Destroy(*shown, BRAIN_EFFECT_SECONDS);
}

bool GhostPlayerAI::OnMessage(std::string_view name, const MessageArgument& argument) {
    if (name == "OnAttackHitFrame" || name == "OnEnemyAttackHit") {
        OnAttackHitFrame();
    } else if (name == "OnAttackSlashVFX") {
        OnAttackSlashVFX();
    } else if (name == "OnAttackEnd") {
        OnAttackEnd();
    } else if (name == "OnAttackFullEnd") {
        OnAttackFullEnd();
    } else if (name == "OnSkillHitFrame") {
        if (_isDead || !_target) return true;
        float multiplier = 1.0f;
        // The event may carry its multiplier as a float or a whole number; with neither, it is 1.
        if (const float* value = std::get_if<float>(&argument)) multiplier = *value;
        if (const int* value = std::get_if<int>(&argument)) multiplier = static_cast<float>(*value);
        DealDamageToPlayer(multiplier, false);
    } else if (name == "OnSkill4SlamHit") {
        if (!_isDead) OnSkillHit(3);
    } else if (name == "OnSkillEnd") {
        OnSkillAnimationEnd();
    } else if (const int hit = BrainSlotOfEvent(name, "OnSkill", "Hit"); hit >= 0) {
        if (!_isDead) OnSkillHit(hit);
    } else if (const int vfx = BrainSlotOfEvent(name, "OnSkill", "VFX"); vfx >= 0) {
        if (!_isDead) SpawnSkillCastVFX(vfx);
    } else if (BrainSlotOfEvent(name, "OnSkill", "End") >= 0) {
        OnSkillAnimationEnd();
    } else {
        return EnemyBody::OnMessage(name, argument);
    }
    return true;
}

// ---- Blows taken

void GhostPlayerAI::TakeDamage(float amount, bool isCrit, bool /*silent*/) {
    TakeDamageRaw(amount, isCrit);
}

void GhostPlayerAI::TakeDamageRaw(float amount, bool isCrit) {
    if (_isDead) return;
    // Infinity becomes the largest float, and NaN or minus infinity becomes 0, so the HP stays a
    // number.
    if (!std::isfinite(amount)) amount = amount > 0.0f ? std::numeric_limits<float>::max() : 0.0f;
    const float window = Time::PreciseNow() < _mitigationUntil ? _mitigationMultiplier : 1.0f;
    // The floor of 1 comes before the ghost's own reduction, so a blow of 0 still counts as 1 here
    // and may end up smaller below.
    float taken = std::max(amount * window, 1.0f);
    if (_damageReduction > 0.0f) taken *= 1.0f - std::min(_damageReduction, BRAIN_DAMAGE_REDUCTION_CAP);
    // The shield takes what the reductions leave: 100 with a window of 0.5 and a reduction of 0.2
    // is 40, and a shield of 30 lets 10 through.
    if (_shieldHP > 0.0f && taken > 0.0f) {
        const float absorbed = std::min(_shieldHP, taken);
        _shieldHP -= absorbed;
        taken -= absorbed;
    }
    _currentHP -= taken;
    if (_currentHP <= 0.0f) _currentHP = 0.0f;
    // Done before the event, so that its listeners read the new HP.
    SyncBody();
    OnDamageTaken.Raise(taken);
    ShowDamageNumber(taken, isCrit);
    // HP and state are read again because a listener may have changed them.
    if (_currentHP <= 0.0f && !_isDead) Die();
}

void GhostPlayerAI::ApplyMitigationWindow(float reduction, float duration) {
    // Written as negations so that NaN is refused as well.
    if (!(reduction > 0.0f) || !(duration > 0.0f)) return;
    const float multiplier = 1.0f - std::min(reduction, BRAIN_MITIGATION_CAP);
    const double now = Time::PreciseNow();
    const double until = now + static_cast<double>(duration);
    // A weaker window does not soften a stronger one but may lengthen it: with 0.5 in force for 2
    // s more, a new 0.3 for 5 s gives 0.5 for 5 s. An equal or stronger one replaces both values.
    if (now < _mitigationUntil && _mitigationMultiplier < multiplier) {
        _mitigationUntil = std::max(_mitigationUntil, until);
        return;
    }
    _mitigationMultiplier = multiplier;
    _mitigationUntil = until;
}

float GhostPlayerAI::Heal(float amount) {
    if (_isDead || !(amount > 0.0f)) return 0.0f;
    const float before = _currentHP;
    _currentHP = std::min(_maxHP, _currentHP + amount);
    SyncBody();
    // Returns what was really restored: 100 on 950 of 1000 HP gives 50.
    return _currentHP - before;
}

void GhostPlayerAI::ShowDamageNumber(float amount, bool isCrit) {
    Ref<DamagePopupConfig> settings = DamagePopupConfig::Instance;
    std::optional<Color> color;
    if (settings) color = settings->ConsumeColorOverride();
    if (!color)
        color = isCrit ? (settings ? settings->critHitColor : BRAIN_CRIT_COLOR)
                       : (settings ? settings->normalHitColor : BRAIN_HIT_COLOR);
    // The amount can be as large as the largest float, far beyond 64 bits, so the cast has to
    // saturate.
    DamagePopup::Spawn(Owner().Position() + BRAIN_NUMBER_OFFSET, NumberFormatter::Format(SaturateCast<int64_t>(amount)),
                       *color, isCrit, false);
}

void GhostPlayerAI::SyncBody() {
    // The copy goes one way: a value written to these fields is lost at the next call, so change
    // the private ones and then call this.
    maxHP = _maxHP;
    currentHP = _currentHP;
    defense = _defense;
    magicResist = _magicResist;
}

// ---- The end of the fight

void GhostPlayerAI::Die() {
    // Asked before any death state is set, so a saved ghost simply fights on with a tenth of its
    // HP, 500 of 5000.
    if (TryConsumeImmortalBlade()) {
        _currentHP = BRAIN_IMMORTAL_SHARE * _maxHP;
        SyncBody();
        log::Info("[Ghost] Immortal Blade triggered!");
        return;
    }
    // Set first, so that calls made from the clean-up below already find the ghost dead.
    _isDead = true;
    _fighting = false;
    _isExecutingSkill = false;
    if (PlayerController* hero = Hero()) hero->ClearSlow();
    ClearHeroStatusEffects();
    StopAllRoutines();
    if (_agent && _agent->IsActiveAndEnabled() && _agent->IsOnNavMesh()) _agent->ResetPath();
    if (_agent) _agent->SetEnabled(false);
    SetAnimTrigger("Die");
    // Raised last, so that listeners find the ghost fully stopped.
    OnDeath.Raise();
}

void GhostPlayerAI::StopFighting() {
    // Step does nothing from here on. The ghost keeps its HP and its enabled agent, and no death
    // is raised.
    _fighting = false;
    _isExecutingSkill = false;
    if (PlayerController* hero = Hero()) hero->ClearSlow();
    ClearHeroStatusEffects();
    StopAllRoutines();
    StopMoving();
    SetAnimBool("IsAttacking", false);
}

void GhostPlayerAI::OnDestroy() {
    StopAllRoutines();
}

// ---- Small doors

void GhostPlayerAI::SetAnimBool(std::string_view name, bool value) {
    // Without an animator or controller this and the two setters below do nothing, so callers need
    // no check of their own.
    if (_anim && _anim->Controller()) _anim->SetBool(name, value);
}

void GhostPlayerAI::SetAnimFloat(std::string_view name, float value) {
    if (_anim && _anim->Controller()) _anim->SetFloat(name, value);
}

void GhostPlayerAI::SetAnimTrigger(std::string_view name) {
    if (_anim && _anim->Controller() && !name.empty()) _anim->SetTrigger(name);
}

PlayerController* GhostPlayerAI::Hero() const {
    // Looked up anew at each call and possibly null, so ask again after a blow instead of keeping
    // an old pointer.
    return PlayerController::Instance.Get();
}

} // namespace ostras
