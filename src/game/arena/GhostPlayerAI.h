#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "base/Math.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/hero/combat/EnemyBody.h"
#include "game/hero/view/WeaponVFXProfile.h"
#include "rules/arena/ArenaRecords.h"
#include "rules/arena/GhostSkillConfig.h"
#include "rules/hero/DamageTag.h"
#include "rules/items/EquipmentTypes.h"

/// The arena's opponent: another player's hero as a computer plays it, built from the snapshot the server handed
/// out. It chases the hero, fights with its weapon's three-step combo, picks among its six skills by priority,
/// brings the opponent's passive tree and weapon special to its blows, and takes the hero's hits as any enemy body.
/// The battle scene sets it up and reads its HP; the hero's blows find it as a body of the arena kind.
///
/// One class over four files: GhostSetup.cpp its set-up from the snapshot; GhostPlayerAI.cpp the step, the choice
/// of action, the combo, the damage it takes and its death; GhostSkills.cpp the thirteen skill behaviours and their
/// effects; GhostHits.cpp every blow it deals the hero, its passives and its weapon special. The ghost's template is
/// made in GhostCreate.cpp.
namespace ostras {

class Animator;
class NavAgent;
class Object;
class PlayerController;

/// The weapon special a ghost's blows carry.
enum class GhostWeaponOption { None = 0, DivinePiercing = 1, Bleed = 2, DivineJudgment = 3, AbyssalCurse = 4 };

class GhostPlayerAI : public EnemyBody {
public:
    static constexpr int SKILL_SLOTS = GHOST_SKILL_SLOTS;
    static constexpr float TIMEOUT = 4.0f;
    static constexpr float COMBO_WINDOW = 1.5f;
    static constexpr float CRISIS_NOVA_CD = 10.0f;
    static constexpr float BLADE_MOMENTUM_DURATION = 3.0f;
    static constexpr float ARCANE_MOMENTUM_DURATION = 3.0f;
    static constexpr float REAPER_MOMENTUM_DURATION = 3.0f;
    static constexpr int BLADE_MOMENTUM_MAX = 3;
    static constexpr int ARCANE_MOMENTUM_MAX = 3;
    static constexpr int REAPER_MOMENTUM_MAX = 3;
    static constexpr int SOUL_REND_MAX = 3;
    static constexpr float SOUL_REND_DURATION = 5.0f;
    static constexpr int BLEED_MAX_STACKS = 5;
    static constexpr float BLEED_DURATION = 4.0f;
    static constexpr float BLEED_PROC_CHANCE = 0.35f;
    static constexpr float JUDGMENT_DURATION = 5.0f;
    static constexpr int CURSE_MAX_STACKS = 5;
    static constexpr float CURSE_DURATION = 5.0f;
    static constexpr float CURSE_PROC_CHANCE = 0.35f;

    // Set on the template.
    std::string swordController;
    std::string staffController;
    std::string scytheController;
    Ref<Object> divineSwordModel;
    Ref<Object> godslayerSwordModel;
    Ref<Object> divineStaffModel;
    Ref<Object> godslayerStaffModel;
    Ref<Object> godslayerScytheModel;
    std::shared_ptr<const WeaponVFXProfile> divineSwordVFX;
    std::shared_ptr<const WeaponVFXProfile> godslayerSwordVFX;
    std::shared_ptr<const WeaponVFXProfile> divineStaffVFX;
    std::shared_ptr<const WeaponVFXProfile> godslayerStaffVFX;
    std::shared_ptr<const WeaponVFXProfile> godslayerScytheVFX;
    GhostSkillTable swordSkills = GhostSkillTable(SKILL_SLOTS);
    GhostSkillTable staffSkills = GhostSkillTable(SKILL_SLOTS);
    GhostSkillTable scytheSkills = GhostSkillTable(SKILL_SLOTS);
    /// Beyond this distance the ghost stands still.
    float chaseRange = 20.0f;
    /// The grade at which the weapon special's strength is looked up.
    int weaponGradeIndex = 0;
    // Effects shown on the hero, named as content/effects names them.
    std::string bleedStatusVFX;
    std::string judgmentStatusVFX;
    std::string curseStatusVFX;
    std::string judgmentTriggerVFX;
    std::string curseTriggerVFX;

    /// Every amount of damage taken, after all reductions.
    Event<float> OnDamageTaken;
    /// Once, when the ghost dies.
    Event<> OnDeath;

    // ---- GhostSetup.cpp and GhostPlayerAI.cpp: set-up, step, choice of action, combo, damage taken, death.

    /// Makes a ghost from its template at `position`, facing `rotation`: the hero's figure with the five weapon
    /// models, the effect profiles and animation controllers, an agent, the tag and layer "Enemy", and copies of the
    /// content's skill tables. Null when the figure's content is missing.
    static GhostPlayerAI* Create(Vec3 position, Quat rotation, Object* parent = nullptr);

    void Init(const GhostHeroStats& stats, const std::string& displayName, int level);
    void ApplySnapshot(const std::string& weaponType, const std::string& weaponAffinity,
                       const std::string& awakeningJson);
    void ApplyPassiveRanks(std::vector<int32_t> ranks);
    void ApplySkillLevels(std::vector<int32_t> sword, std::vector<int32_t> staff, std::vector<int32_t> scythe);
    void ApplyEquippedSkills(std::vector<int32_t> sword, std::vector<int32_t> staff, std::vector<int32_t> scythe);
    /// Ends the fight without killing the ghost.
    void StopFighting();

    bool IsDead() const override { return _isDead; }
    float HPPercent() const { return _maxHP > 0.0f ? _currentHP / _maxHP : 0.0f; }
    float MaxHP() const { return _maxHP; }
    float CurrentHP() const { return _currentHP; }
    float Defense() const { return _defense; }
    float MagicResist() const { return _magicResist; }
    WeaponType Weapon() const { return _weaponType; }
    bool IsGodslayer() const { return _isGodslayer; }
    float AttackRange() const { return _attackRange; }
    const GhostSkillTable& ActiveSkills() const { return *_activeSkills; }

    EnemyBodyKind BodyKind() const override { return EnemyBodyKind::Arena; }
    /// The hero's blow; the ghost has no silent intake.
    void TakeDamage(float amount, bool isCrit, bool silent) override;
    void TakeDamageRaw(float amount, bool isCrit);
    /// Opens a window in which damage taken is multiplied by 1 - min(reduction, 0.9); a stronger open window holds.
    void ApplyMitigationWindow(float reduction, float duration);
    float Heal(float amount) override;

    // ---- GhostHits.cpp: the blows it deals, its passives and its weapon special.

    /// The opponent's passive value at (branch, node), read through the local tree's nodes; 0 when unranked.
    float PSO(int branch, int node) const;
    float GetBladeMomentumPerStack() const;
    float GetSwordFocusBonus() const;
    float GetPhantomSlashCDR() const;
    float GetPhantomAssassinBonus() const;
    float GetImmortalBladeCooldownSeconds() const;
    float GetCrisisNovaThreshold() const;
    float GetArcaneMomentumPerStack() const;
    float GetFocusedBlastBonus() const;
    float GetReaperMomentumPerStack() const;
    float GetSoulRendPerStack() const;
    float GetReaperFocusBonus() const;
    float GetReapingChargeCDR() const;
    float GetExecuteThresholdBonus() const;
    float GetSoulTitheRatio() const;
    float GetDyingBreathBonus() const;
    float GetBloodFeastRatio() const;

    /// A sword ghost's last stand: true, and its cooldown starts, when it is ranked and ready.
    bool TryConsumeImmortalBlade() override;
    /// One direct hit on the hero.
    void DealDamageToPlayer(float multiplier, bool isBasicAttack);
    /// The same hit when the hero stands within `radius` of `center`.
    void DealDamageInRadius(Vec3 center, float radius, float multiplier, bool isBasicAttack);
    /// True when the execution killed the hero.
    bool TryExecutePlayer(const GhostSkillConfig* cfg);
    /// Ends the hero's bleed at once; the damage it dealt.
    float DetonateBleed();

    GhostWeaponOption SpecialOption() const { return _specialOption; }
    float SpecialValue() const { return _specialValue; }

    // ---- GhostSkills.cpp: the skill behaviours.

    /// Whether the record is cast without animation; warns once per record that asks for it where the damage
    /// comes from the animation's hit event.
    bool CastsInstantly(GhostSkillConfig& cfg);
    /// What the behaviour does at the cast: a routine, a buff, or nothing until the hit event.
    void RunBehaviorAtCast(int slot, GhostSkillConfig& cfg);
    /// The hit event of slot `slot` ("OnSkill1Hit" .. "OnSkill6Hit", "OnSkill4SlamHit").
    void OnSkillHit(int slot);
    /// The cast effect of slot `slot` (the clips' "OnSkillNVFX", instant casts, Crisis Nova).
    void SpawnSkillCastVFX(int slot);
    /// The hit effect of slot `slot` at `position`; slot -1 is the basic hit.
    void SpawnSkillHitVFX(int slot, Vec3 position);

protected:
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;
    bool OnMessage(std::string_view name, const MessageArgument& argument) override;

private:
    // ---- GhostPlayerAI.cpp
    void Step(float dt);
    void MoveTo(Vec3 position);
    void StopMoving();
    void FaceTarget();
    bool IsSkillReady(int slot, float distance) const;
    float Reach() const;
    void ChooseAction(float distance);
    void CastSkill(int slot);
    void StartComboStep();
    void OnAttackHitFrame();
    void OnAttackEnd();
    void OnAttackFullEnd();
    void OnSkillAnimationEnd();
    void OnAttackSlashVFX();
    void RebuildEquippedMask();
    void WriteSkillLevels();
    void ShowDamageNumber(float amount, bool isCrit);
    void Die();
    void SetAnimBool(std::string_view name, bool value);
    void SetAnimFloat(std::string_view name, float value);
    void SetAnimTrigger(std::string_view name);
    PlayerController* Hero() const;
    /// Configured, equipped, with a cooldown and off it: usable at any distance.
    bool SlotUsable(int slot) const;
    bool AnySkillReady(float distance) const;
    /// Hands the HP and defences to the numbers the hero's side reads.
    void SyncBody();

    // ---- GhostHits.cpp
    void SetupWeaponSpecial();
    void ResetWeaponSpecial();
    void TickPassiveTimers(float dt);
    void TickMomentum(float dt);
    void TickWeaponSpecial();
    void TickCrisisNova(float dt);
    void ApplyWeaponSpecial(bool isBasicAttack);
    void RaiseBasicStacks();
    /// Damage taken straight from the hero's stats, shown and counted.
    void DealExtraDamage(float amount);
    /// Replaces the effect of that kind on the hero; an empty name shows nothing.
    void ShowStatusEffect(Ref<Object>& instance, const std::string& effect);
    void ClearHeroStatusEffects();
    void ShowStatusText(std::string_view text, Color color);
    /// Adds what the ghost dealt to the battle's counter, when a battle runs.
    static void CountOpponentDamage(float amount);
    /// The opponent's saved rank at (branch, node); 0 when it has none.
    int32_t PassiveRank(int branch, int node) const;
    /// The passives' factor on one blow of the ghost's weapon; spends a Phantom Assassin that is armed.
    float PassiveHitFactor(bool isBasicAttack);
    /// Ends the bleed on the hero and removes its effect.
    void EndBleed();
    /// A judgment or curse burst: the damage when above 0, then its effect over the hero.
    void BurstOnHero(float amount, const std::string& effect);
    friend class GhostHitsProbe;

    // ---- GhostSkills.cpp
    Routine DashRoutine(int slot);
    Routine MultiDashRoutine(int slot);
    Routine DashLeg(Vec3 direction, float distance, float speed, float width, float multiplier);
    Routine DelayedBlastRoutine(int slot);
    Routine BarrageRoutine(int slot);
    Routine AuraRoutine(int slot, bool atCastPoint);
    Routine ShieldRoutine(int slot);
    Routine DrainRoutine(int slot);
    Routine PullRoutine(int slot);
    void ApplyCritBuff(const GhostSkillConfig& cfg);
    void DefaultSkillHit();
    /// The active weapon's record of `slot`; null beyond the table.
    const GhostSkillConfig* SkillAt(int slot) const;
    /// The ghost moves itself rather than walking: its step pauses and its agent lets go, until the end puts the
    /// agent back where the ghost stands.
    void BeginMovementSkill();
    void EndMovementSkill();
    /// Moves the ghost along `direction` for `seconds`, striking the hero once when it comes within `width`: a
    /// direct hit (after an execution, when the record of `executeSlot` may execute) with the hit effect of
    /// `hitSlot`.
    Routine Sweep(Vec3 direction, float speed, float seconds, float width, float multiplier, int hitSlot,
                  int executeSlot);
    /// An area hit that shows the hit effect of `hitSlot` on the hero when it lands.
    void AreaHit(Vec3 center, float radius, float multiplier, int hitSlot);
    /// The name of the effect profile in use, for warnings; "null" without one.
    std::string_view ActiveProfileName() const;

    // Copied stats.
    float _maxHP = 0.0f;
    float _currentHP = 0.0f;
    float _attack = 0.0f;
    float _defense = 0.0f;
    float _magicResist = 0.0f;
    float _critChance = 0.0f;
    float _critDamage = 1.5f;
    float _attackSpeed = 1.0f;
    float _moveSpeed = 5.0f;
    float _hpRegen = 0.0f;
    float _damageReduction = 0.0f;
    float _lifesteal = 0.0f;
    float _cooldownReduction = 0.0f;
    std::string _displayName;
    int _level = 0;

    // Weapon.
    WeaponType _weaponType = WeaponType::Sword;
    float _attackRange = 2.6f;
    bool _isGodslayer = false;
    DamageTag _weaponDmgTag = DamageTag::MeleePhysic;
    std::shared_ptr<const WeaponVFXProfile> _activeVFX;
    GhostSkillTable* _activeSkills = &swordSkills;

    // Combo tables of the weapon.
    std::vector<int> _hitsPerStep{2, 2, 1};
    std::vector<float> _stepMultiplier{1.0f, 1.0f, 1.5f};

    // Skills.
    std::vector<float> _skillCD = std::vector<float>(SKILL_SLOTS, 0.0f);
    std::optional<std::vector<int32_t>> _swordLevels;
    std::optional<std::vector<int32_t>> _staffLevels;
    std::optional<std::vector<int32_t>> _scytheLevels;
    std::optional<std::vector<int32_t>> _swordEquipped;
    std::optional<std::vector<int32_t>> _staffEquipped;
    std::optional<std::vector<int32_t>> _scytheEquipped;
    std::optional<std::vector<bool>> _equippedMask;
    std::optional<std::vector<int32_t>> _passiveRanks;

    // Flags.
    bool _isDead = false;
    bool _fighting = true;
    bool _isAttacking = false;
    bool _isExecutingSkill = false;

    // Timers.
    float _attackTimer = 0.0f;
    float _actionTimeout = 0.0f;
    float _comboResetTimer = 0.0f;

    // Combo.
    int _comboStep = 0;
    int _currentStep = 0;
    int _vfxHitIndex = 0;

    // Defensive buffs; times are the world clock's.
    float _shieldHP = 0.0f;
    double _shieldExpiry = 0.0;
    float _tempCritChance = 0.0f;
    double _tempCritExpiry = 0.0;
    float _mitigationMultiplier = 1.0f;
    double _mitigationUntil = 0.0;

    // Passive counters.
    int _bladeMomentumStacks = 0;
    float _bladeMomentumTimer = 0.0f;
    bool _phantomAssassinReady = false;
    float _immortalBladeCooldown = 0.0f;
    int _reaperMomentumStacks = 0;
    float _reaperMomentumTimer = 0.0f;
    int _soulRendStacks = 0;
    double _soulRendExpiry = 0.0;
    int _arcaneMomentumStacks = 0;
    float _arcaneMomentumTimer = 0.0f;
    float _crisisNovaCooldown = 0.0f;

    // Weapon special.
    GhostWeaponOption _specialOption = GhostWeaponOption::None;
    float _specialValue = 0.0f;
    int _bleedStacks = 0;
    float _bleedDpsPercent = 0.0f;
    double _bleedExpire = 0.0;
    double _bleedNextTick = 0.0;
    bool _hasJudgmentMark = false;
    double _judgmentExpiry = 0.0;
    int _curseStacks = 0;
    double _curseExpiry = 0.0;
    Ref<Object> _bleedVFXInstance;
    Ref<Object> _judgmentVFXInstance;
    Ref<Object> _curseVFXInstance;

    // References.
    Ref<NavAgent> _agent;
    Ref<Animator> _anim;
    Ref<Object> _target;
};

} // namespace ostras
