#include "game/arena/GhostPlayerAI.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/effects/Effects.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/frame/NumberFormatter.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/hero/view/AwakeningRewards.h"

/// The ghost's state, its set-up from the snapshot, its frame of chasing and choosing, its basic combo, the blows it
/// takes and its death. Its skills are in GhostSkills.cpp, the blows it deals in GhostHits.cpp.
namespace ostras {
namespace {

constexpr float BRAIN_MIN_ATTACK_SPEED = 0.5f;
constexpr float BRAIN_DEFAULT_MOVE_SPEED = 5.0f;
/// No snapshot of a real build comes near these; they keep another player's numbers from breaking the fight.
constexpr float BRAIN_STAT_CEILING = 1.0e9f;
constexpr float BRAIN_MOVE_SPEED_CEILING = 30.0f;
constexpr float BRAIN_ATTACK_SPEED_CEILING = 10.0f;
constexpr int32_t BRAIN_LEVEL_CEILING = 10000;
constexpr float BRAIN_DAMAGE_REDUCTION_CAP = 0.8f;
constexpr float BRAIN_COOLDOWN_REDUCTION_CAP = 0.8f;
constexpr float BRAIN_MITIGATION_CAP = 0.9f;
constexpr float BRAIN_STAFF_STOPPING_DISTANCE = 5.0f;
constexpr float BRAIN_STOPPING_SHARE = 0.8f;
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

/// A number of another player's snapshot: what is not a number counts as 0, and the rest stays within [low, high].
float BrainStat(float value, float low, float high = BRAIN_STAT_CEILING) {
    if (!std::isfinite(value)) return low;
    return std::clamp(value, low, high);
}

struct BrainCombo {
    float range;
    std::vector<int> hits;
    std::vector<float> multipliers;
};

BrainCombo BrainComboOf(WeaponType weapon) {
    switch (weapon) {
        case WeaponType::Staff: return {6.0f, {1, 2, 2}, {1.0f, 1.0f, 1.0f}};
        case WeaponType::Scythe: return {3.0f, {1, 1, 1}, {1.0f, 1.0f, 1.0f}};
        case WeaponType::Sword: break;
    }
    return {2.6f, {2, 2, 1}, {1.0f, 1.0f, 1.5f}};
}

const char* BrainWeaponName(WeaponType weapon) {
    static constexpr std::array<const char*, 3> NAMES{"Sword", "Staff", "Scythe"};
    return NAMES[static_cast<size_t>(weapon)];
}

/// The one of three things that goes with the weapon.
template <class T>
T& BrainOfWeapon(WeaponType weapon, T& sword, T& staff, T& scythe) {
    switch (weapon) {
        case WeaponType::Staff: return staff;
        case WeaponType::Scythe: return scythe;
        case WeaponType::Sword: break;
    }
    return sword;
}

bool BrainIgnoresRange(GhostSkillBehavior behavior) {
    return behavior == GhostSkillBehavior::SelfBuff || behavior == GhostSkillBehavior::ShieldThenBurst;
}

bool BrainIsDash(GhostSkillBehavior behavior) {
    return behavior == GhostSkillBehavior::DashForward || behavior == GhostSkillBehavior::MultiDashAndSlam;
}

/// The slot an "OnSkillN..." event names (N from 1 to 6), or -1.
int BrainSlotOfEvent(std::string_view name, std::string_view prefix, std::string_view suffix) {
    if (name.size() != prefix.size() + 1 + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return -1;
    const char digit = name[prefix.size()];
    if (digit < '1' || digit > '6') return -1;
    return digit - '1';
}

} // namespace

// ---- Set-up

void GhostPlayerAI::OnCreate() {
    // A ghost that was never set up has no hit points for the hero's side to read.
    maxHP = currentHP = 0.0f;
    defense = magicResist = 0.0f;
}

void GhostPlayerAI::Init(const GhostHeroStats& stats, const std::string& displayName, int level) {
    _maxHP = std::max(BrainStat(stats.maxHP, 0.0f), 1.0f);
    _currentHP = _maxHP;
    _attack = BrainStat(stats.attack, 0.0f);
    _defense = BrainStat(stats.defense, 0.0f);
    _magicResist = BrainStat(stats.magicResist, 0.0f);
    _critChance = BrainStat(stats.critChance, 0.0f, 1.0f);
    _critDamage = BrainStat(stats.critDamage, 0.0f);
    _attackSpeed = std::max(BrainStat(stats.attackSpeed, 0.0f, BRAIN_ATTACK_SPEED_CEILING), BRAIN_MIN_ATTACK_SPEED);
    const float moveSpeed = BrainStat(stats.moveSpeed, 0.0f, BRAIN_MOVE_SPEED_CEILING);
    _moveSpeed = moveSpeed > 0.0f ? moveSpeed : BRAIN_DEFAULT_MOVE_SPEED;
    _hpRegen = BrainStat(stats.hpRegen, 0.0f, 1.0f);
    _damageReduction = BrainStat(stats.damageReduction, 0.0f, 1.0f);
    _lifesteal = BrainStat(stats.lifesteal, 0.0f, 1.0f);
    _cooldownReduction = BrainStat(stats.cooldownReduction, 0.0f, 1.0f);
    _displayName = displayName;
    _level = level;

    _agent = Owner().Get<NavAgent>();
    _anim = Owner().GetInChildren<Animator>(true);
    if (_agent) {
        _agent->speed = _moveSpeed;
        _agent->updateRotation = false;
    }
    if (PlayerController* hero = Hero()) _target = &hero->Owner();

    _isDead = false;
    _fighting = true;
    _mitigationMultiplier = 1.0f;
    _mitigationUntil = 0.0;
    SyncBody();
    log::Info("[Ghost] Init: {} Lv.{} HP:{} ATK:{}", _displayName, _level, _maxHP, _attack);
}

void GhostPlayerAI::ApplySnapshot(const std::string& weaponType, const std::string& weaponAffinity,
                                  const std::string& awakeningJson) {
    _isGodslayer = !weaponAffinity.empty() && weaponAffinity.find("Godslayer") != std::string::npos;
    if (weaponType.find("Scythe") != std::string::npos)
        _weaponType = WeaponType::Scythe;
    else if (weaponType.find("Staff") != std::string::npos)
        _weaponType = WeaponType::Staff;
    else
        _weaponType = WeaponType::Sword;
    BrainCombo settings = BrainComboOf(_weaponType);
    _attackRange = settings.range;
    _hitsPerStep = std::move(settings.hits);
    _stepMultiplier = std::move(settings.multipliers);
    const bool staff = _weaponType == WeaponType::Staff;
    const bool scythe = _weaponType == WeaponType::Scythe;
    _activeSkills = &BrainOfWeapon(_weaponType, swordSkills, staffSkills, scytheSkills);
    if (_agent) _agent->stoppingDistance = staff ? BRAIN_STAFF_STOPPING_DISTANCE : BRAIN_STOPPING_SHARE * _attackRange;

    std::fill(_skillCD.begin(), _skillCD.end(), 0.0f);
    RebuildEquippedMask();
    _shieldHP = 0.0f;
    _shieldExpiry = 0.0;
    _tempCritChance = 0.0f;
    _tempCritExpiry = 0.0;
    WriteSkillLevels();

    _weaponDmgTag = staff ? DamageTag::RangedMagic : DamageTag::MeleePhysic;
    SetupWeaponSpecial();

    for (const Ref<Object>* model :
         {&divineSwordModel, &godslayerSwordModel, &divineStaffModel, &godslayerStaffModel, &godslayerScytheModel})
        if (*model) (*model)->SetActive(false);
    const Ref<Object>& shown = staff    ? (_isGodslayer ? godslayerStaffModel : divineStaffModel)
                               : scythe ? godslayerScytheModel
                                        : (_isGodslayer ? godslayerSwordModel : divineSwordModel);
    if (shown) shown->SetActive(true);
    _activeVFX = staff    ? (_isGodslayer ? godslayerStaffVFX : divineStaffVFX)
                 : scythe ? godslayerScytheVFX
                          : (_isGodslayer ? godslayerSwordVFX : divineSwordVFX);

    const std::string& controllerName = BrainOfWeapon(_weaponType, swordController, staffController, scytheController);
    if (!controllerName.empty()) {
        const AnimationLibrary* library = Animation::Library();
        if (const AnimatorController* controller = library ? library->FindController(controllerName) : nullptr) {
            for (Animator* animator : Owner().GetAllInChildren<Animator>(true)) animator->SetController(controller);
            _anim = Owner().GetInChildren<Animator>(true);
        } else {
            log::Warning("[Ghost] No animation controller \"{}\".", controllerName);
        }
    }

    if (AwakeningRewards* rewards = Owner().Get<AwakeningRewards>()) {
        const std::string key = std::string(_isGodslayer ? "Godslayer" : "Divine") + BrainWeaponName(_weaponType);
        rewards->ApplyFromSnapshot(awakeningJson, key);
    }
    log::Info("[Ghost] Snapshot: weapon={} → {}, range={}", weaponType, BrainWeaponName(_weaponType), _attackRange);
}

void GhostPlayerAI::ApplyPassiveRanks(std::vector<int32_t> ranks) {
    _passiveRanks = std::move(ranks);
}

void GhostPlayerAI::ApplySkillLevels(std::vector<int32_t> sword, std::vector<int32_t> staff,
                                     std::vector<int32_t> scythe) {
    _swordLevels = std::move(sword);
    _staffLevels = std::move(staff);
    _scytheLevels = std::move(scythe);
    WriteSkillLevels();
}

void GhostPlayerAI::ApplyEquippedSkills(std::vector<int32_t> sword, std::vector<int32_t> staff,
                                        std::vector<int32_t> scythe) {
    _swordEquipped = std::move(sword);
    _staffEquipped = std::move(staff);
    _scytheEquipped = std::move(scythe);
    RebuildEquippedMask();
}

void GhostPlayerAI::WriteSkillLevels() {
    const std::optional<std::vector<int32_t>>& levels =
        BrainOfWeapon(_weaponType, _swordLevels, _staffLevels, _scytheLevels);
    if (!levels || !_activeSkills) return;
    // Index 0 of the snapshot's array is the basic attack's mastery; skill i is at i + 1, its level 0-based.
    for (size_t slot = 0; slot < _activeSkills->size(); ++slot) {
        const size_t index = slot + 1;
        const int32_t stored = index < levels->size() ? std::clamp((*levels)[index], 0, BRAIN_LEVEL_CEILING) : 0;
        (*_activeSkills)[slot].skillLevel = stored + 1;
    }
}

void GhostPlayerAI::RebuildEquippedMask() {
    const size_t slots = _activeSkills ? _activeSkills->size() : static_cast<size_t>(SKILL_SLOTS);
    std::vector<bool> mask(slots, false);
    const std::optional<std::vector<int32_t>>& equipped =
        BrainOfWeapon(_weaponType, _swordEquipped, _staffEquipped, _scytheEquipped);
    if (equipped && !equipped->empty()) {
        for (const int32_t id : *equipped)
            if (id >= 0 && std::cmp_less(id, slots)) mask[static_cast<size_t>(id)] = true;
    } else {
        std::fill_n(mask.begin(), std::min<size_t>(slots, 4), true);
    }
    _equippedMask = std::move(mask);
}

// ---- The frame

void GhostPlayerAI::Update() {
    Step(Time::Delta());
}

void GhostPlayerAI::Step(float dt) {
    if (_isDead || !_fighting || !_target || _isExecutingSkill) return;
    TickPassiveTimers(dt);
    if (_hpRegen > 0.0f && _currentHP < _maxHP) {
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
    if (_comboStep > 0 && !_isAttacking) {
        _comboResetTimer -= dt;
        if (_comboResetTimer <= 0.0f) _comboStep = 0;
    }
    if (_isAttacking) {
        _actionTimeout -= dt;
        const bool holds = _actionTimeout > 0.0f && _anim && _anim->Controller() &&
                           (_anim->CurrentStateInfo().HasTag("Attack") || _anim->IsInTransition());
        // Without a controller only the end events or the time-out end the action.
        if (_actionTimeout <= 0.0f || (_anim && _anim->Controller() && !holds)) {
            _isAttacking = false;
            SetAnimBool("IsAttacking", false);
        }
        return;
    }

    const float distance = Distance(Owner().Position(), _target->Position());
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
    if (SquaredLength(toward) <= BRAIN_FACING_THRESHOLD) return;
    Owner().SetRotation(LookRotation(Normalized(toward)));
}

// ---- Choosing

bool GhostPlayerAI::SlotUsable(int slot) const {
    if (slot < 0 || !_activeSkills || std::cmp_greater_equal(slot, _activeSkills->size()) ||
        std::cmp_greater_equal(slot, _skillCD.size()))
        return false;
    if (!_equippedMask || std::cmp_greater_equal(slot, _equippedMask->size()) ||
        !(*_equippedMask)[static_cast<size_t>(slot)])
        return false;
    const GhostSkillConfig& cfg = (*_activeSkills)[static_cast<size_t>(slot)];
    return cfg.baseCooldown > 0.0f && _skillCD[static_cast<size_t>(slot)] <= 0.0f;
}

bool GhostPlayerAI::IsSkillReady(int slot, float distance) const {
    if (!SlotUsable(slot)) return false;
    const GhostSkillConfig& cfg = (*_activeSkills)[static_cast<size_t>(slot)];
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
        if (equipped && cfg.baseCooldown > 0.0f) reach = std::max(reach, cfg.range);
    }
    return reach;
}

void GhostPlayerAI::ChooseAction(float distance) {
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
            key = std::numeric_limits<float>::lowest();
        } else {
            if (!IsSkillReady(slot, distance)) continue;
            // At melee distance the shortest reach of the top priority, further off the longest.
            key = distance <= _attackRange ? cfg.range : -cfg.range;
        }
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
    if (slot == 0 && cfg.behavior == GhostSkillBehavior::DashForward) {
        if (_weaponType == WeaponType::Sword) reduction += GetPhantomSlashCDR() / 100.0f;
        if (_weaponType == WeaponType::Scythe) reduction += GetReapingChargeCDR() / 100.0f;
    }
    _skillCD[static_cast<size_t>(slot)] =
        cfg.GetCooldown() * (1.0f - std::min(reduction, BRAIN_COOLDOWN_REDUCTION_CAP));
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
    _currentStep = _comboStep;
    _attackTimer = 1.0f / _attackSpeed;
    SetAnimBool("IsAttacking", true);
    SetAnimTrigger(_comboStep == 0 ? "Attack1" : _comboStep == 1 ? "Attack2" : "Attack3");
    _comboStep = (_comboStep + 1) % 3;
    _comboResetTimer = COMBO_WINDOW;
}

void GhostPlayerAI::OnAttackHitFrame() {
    if (_isDead || !_target) return;
    const size_t step = static_cast<size_t>(std::clamp(_currentStep, 0, 2));
    const float stepMultiplier = step < _stepMultiplier.size() ? _stepMultiplier[step] : 1.0f;
    const int hits = step < _hitsPerStep.size() ? _hitsPerStep[step] : 1;
    const float multiplier = stepMultiplier / static_cast<float>(std::max(1, hits));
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
    if (Distance(Owner().Position(), heroAt) > BRAIN_MELEE_REACH_SHARE * _attackRange) return;
    DealDamageToPlayer(multiplier, true);
    // The blow may have ended the fight.
    if (_isDead || !_target) return;
    SpawnSkillHitVFX(-1, _target->Position());
}

void GhostPlayerAI::OnAttackEnd() {
    if (_comboStep != 0 && _fighting && !_isDead && _target &&
        Distance(Owner().Position(), _target->Position()) <= _attackRange) {
        _vfxHitIndex = 0;
        _currentStep = _comboStep;
        _actionTimeout = TIMEOUT;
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
    _comboStep = 0;
    _attackTimer = 1.0f / _attackSpeed;
    SetAnimBool("IsAttacking", false);
}

void GhostPlayerAI::OnSkillAnimationEnd() {
    _isAttacking = false;
    _attackTimer = BRAIN_SKILL_END_PAUSE;
    SetAnimBool("IsAttacking", false);
}

void GhostPlayerAI::OnAttackSlashVFX() {
    if (!_activeVFX || _weaponType == WeaponType::Staff) return;
    const std::vector<NormalAttackVFX>& steps = _activeVFX->attackSteps;
    if (_currentStep < 0 || std::cmp_greater_equal(_currentStep, steps.size())) return;
    const NormalAttackVFX& entry = steps[static_cast<size_t>(_currentStep)];
    const int index = _vfxHitIndex++;
    const std::string& effect =
        std::cmp_less(index, entry.hitVFX.size()) && !entry.hitVFX[static_cast<size_t>(index)].empty()
            ? entry.hitVFX[static_cast<size_t>(index)]
            : entry.slashVFX;
    if (effect.empty()) return;
    const Object& self = Owner();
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
    if (!std::isfinite(amount)) amount = amount > 0.0f ? std::numeric_limits<float>::max() : 0.0f;
    const float window = Time::PreciseNow() < _mitigationUntil ? _mitigationMultiplier : 1.0f;
    float taken = std::max(amount * window, 1.0f);
    if (_damageReduction > 0.0f) taken *= 1.0f - std::min(_damageReduction, BRAIN_DAMAGE_REDUCTION_CAP);
    if (_shieldHP > 0.0f && taken > 0.0f) {
        const float absorbed = std::min(_shieldHP, taken);
        _shieldHP -= absorbed;
        taken -= absorbed;
    }
    _currentHP -= taken;
    if (_currentHP <= 0.0f) _currentHP = 0.0f;
    SyncBody();
    OnDamageTaken.Raise(taken);
    ShowDamageNumber(taken, isCrit);
    if (_currentHP <= 0.0f && !_isDead) Die();
}

void GhostPlayerAI::ApplyMitigationWindow(float reduction, float duration) {
    if (!(reduction > 0.0f) || !(duration > 0.0f)) return;
    const float multiplier = 1.0f - std::min(reduction, BRAIN_MITIGATION_CAP);
    const double now = Time::PreciseNow();
    const double until = now + static_cast<double>(duration);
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
    return _currentHP - before;
}

void GhostPlayerAI::ShowDamageNumber(float amount, bool isCrit) {
    Ref<DamagePopupConfig> settings = DamagePopupConfig::Instance;
    std::optional<Color> color;
    if (settings) color = settings->ConsumeColorOverride();
    if (!color)
        color = isCrit ? (settings ? settings->critHitColor : BRAIN_CRIT_COLOR)
                       : (settings ? settings->normalHitColor : BRAIN_HIT_COLOR);
    DamagePopup::Spawn(Owner().Position() + BRAIN_NUMBER_OFFSET, NumberFormatter::Format(SaturateCast<int64_t>(amount)),
                       *color, isCrit, false);
}

void GhostPlayerAI::SyncBody() {
    maxHP = _maxHP;
    currentHP = _currentHP;
    defense = _defense;
    magicResist = _magicResist;
}

// ---- The end of the fight

void GhostPlayerAI::Die() {
    if (TryConsumeImmortalBlade()) {
        _currentHP = BRAIN_IMMORTAL_SHARE * _maxHP;
        SyncBody();
        log::Info("[Ghost] Immortal Blade triggered!");
        return;
    }
    _isDead = true;
    _fighting = false;
    _isExecutingSkill = false;
    if (PlayerController* hero = Hero()) hero->ClearSlow();
    ClearHeroStatusEffects();
    StopAllRoutines();
    if (_agent && _agent->IsActiveAndEnabled() && _agent->IsOnNavMesh()) _agent->ResetPath();
    if (_agent) _agent->SetEnabled(false);
    SetAnimTrigger("Die");
    OnDeath.Raise();
}

void GhostPlayerAI::StopFighting() {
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
    if (_anim && _anim->Controller()) _anim->SetBool(name, value);
}

void GhostPlayerAI::SetAnimFloat(std::string_view name, float value) {
    if (_anim && _anim->Controller()) _anim->SetFloat(name, value);
}

void GhostPlayerAI::SetAnimTrigger(std::string_view name) {
    if (_anim && _anim->Controller() && !name.empty()) _anim->SetTrigger(name);
}

PlayerController* GhostPlayerAI::Hero() const {
    return PlayerController::Instance.Get();
}

} // namespace ostras
