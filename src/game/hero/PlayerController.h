#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/frame/SavedHero.h"
#include "game/hero/AttackStepConfig.h"
#include "game/hero/PlayerStats.h"
#include "game/hero/combat/EnemyHit.h"
#include "rules/hero/DamageTag.h"

/// The one hero on the field, on the hero's root: it walks by the stick or fights on its own, swings the three-step
/// basic attack, dashes, starts weapon skills, takes every blow and status effect the world deals, dies and comes
/// back, and is the one door to the hero's stats, purse, experience and level. `PlayerController::Instance` is the
/// hero of the current scene, and every play and battle scene has one.
///
/// Its code is split by concern: the frame and movement with the automatic battle (PlayerMovement.cpp), the basic
/// attack (PlayerCombo.cpp), the dash and skill start (PlayerDash.cpp), damage, status effects, death and respawn
/// (PlayerDamage.cpp), and stat composition, purse and experience (PlayerProgress.cpp).
///
/// The hero's clips drive it by animation events, which reach the root through the model's `AnimEventRelay`:
/// "OnAttackSlashVFX", "OnAttackHitFrame" once per hit of a step, "OnAttackEnd" where a swing may be cut short and
/// "OnAttackFullEnd" at its end, "OnSkillEnd", and "OnTrailStart" and "OnTrailEnd" for the swing trail.
namespace ostras {

class Animator;
class AudioSource;
class CameraController;
class CharacterMover;
class EnemyBody;
class TessrinTrail;
class WeaponSkill;
class WeaponSkillManager;
class Text;
struct EnemyTarget;

class PlayerController : public Component, public SavedHero {
public:
    static constexpr float GRAVITY = -20.0f;
    static constexpr float GROUND_STICK = -2.0f;
    static constexpr int SKILL_SLOTS = 6;
    /// How long a swing or a cast may run before the frame clears it, in case its end event never comes.
    static constexpr float ATTACK_DEADLINE = 2.0f;
    static constexpr float SKILL_DEADLINE = 3.0f;
    static constexpr int MAX_ASCENSION_STACKS = 5;
    static constexpr float ASCENSION_DURATION = 5.0f;
    static constexpr float BLEED_DETONATION_FACTOR = 1.8f;
    /// The longest a sword skill cools without its component, by skill index.
    static constexpr std::array<float, SKILL_SLOTS> DEFAULT_SKILL_COOLDOWNS{8.0f, 10.0f, 12.0f, 15.0f, 10.0f, 25.0f};

    /// The hero of the current scene.
    static inline Ref<PlayerController> Instance;

    PlayerStats stats;

    // The basic attack.
    float comboResetTime = 1.2f;
    float attackRadius = 2.5f;
    /// Degrees; for a step without a record.
    float attackAngle = 120.0f;
    float attackStopDistance = 2.0f;
    /// The three steps; a step may have no record.
    std::vector<std::shared_ptr<AttackStepConfig>> attackConfigs = std::vector<std::shared_ptr<AttackStepConfig>>(3);
    /// Effect names; empty shows nothing.
    std::string hitVFXTemplate;
    std::string playerHitVFXTemplate;
    Ref<Object> slashSpawnPoint;
    DamageTag normalAttackTag = DamageTag::MeleePhysic;
    float vfxLifetime = 1.0f;
    Ref<TessrinTrail> weaponTrail;
    float hitShakeMagnitude = 0.15f;

    // The dash.
    float dashDistance = 4.0f;
    float dashDuration = 0.2f;
    float dashCooldown = 3.0f;

    // The automatic battle.
    bool autoAttack = false;
    float scanInterval = 0.3f;

    // Death and respawn.
    float respawnDelay = 3.0f;
    Ref<Object> respawnPopup;
    Ref<Text> respawnCountdownText;
    Ref<Object> respawnPoint;

    Event<float, float> OnHealthChanged;
    Event<> OnPlayerDied;
    Event<> OnPlayerRespawned;
    Event<int> OnLevelUp;
    Event<float> OnExpChanged;
    Event<bool> OnAutoAttackChanged;

    // The frame, movement and the automatic battle.
    Animator* Anim() const;
    Ref<Object> CurrentTarget() const { return _currentTarget; }
    bool IsAttacking() const { return _isAttacking; }
    bool IsUsingSkill() const { return _isUsingSkill; }
    bool IsDashing() const { return _isDashing; }
    /// Attacking, casting or dashing.
    bool IsActing() const { return _isAttacking || _isUsingSkill || _isDashing; }
    /// The stick, length at most 1; turned by the main camera's yaw. A deflection of 0.1 or less stands still.
    void SetMoveInput(float x, float y);
    Vec3 MoveInput() const { return _moveInput; }
    void ToggleAutoAttack();
    /// Holds the hero idle: nothing of the frame runs, not even timers.
    void ForceIdle();
    void UnForceIdle();
    bool IsForcedIdle() const { return _forceIdle; }
    /// Drives a newly shown model's animator; null is ignored.
    void RebindAnimator(Animator* animator);
    bool SaveDataApplied() const override { return _saveDataApplied; }
    std::string AppliedPlayerId() const override { return _appliedPlayerId; }
    void MarkSaveDataApplied(std::string playerId);
    Vec3 SpawnPosition() const { return _spawnPosition; }
    Quat SpawnRotation() const { return _spawnRotation; }
    /// The looping map moved: the respawn point moves with it.
    void ShiftSpawnPosition(Vec3 shift);
    void ClearAllCombatTriggers();
    /// Resets a trigger only when the animator has one of that name.
    void SafeResetTrigger(std::string_view name);
    /// The living enemy nearest to the hero, among the objects tagged "Enemy"; null when there is none.
    Object* FindNearestEnemy() const;

    // The basic attack.
    /// Starts the next combo step when the attack-speed gate allows; false when refused.
    bool TryNormalAttack();
    void OnAttackSlashVFX();
    void OnAttackHitFrame();
    void OnAttackEnd();
    void OnAttackFullEnd();
    void OnTrailStart();
    void OnTrailEnd();
    /// A new list of the three step records; the records themselves are shared.
    std::vector<std::shared_ptr<AttackStepConfig>> GetAttackConfigs() const { return attackConfigs; }
    /// Copies entries over the controller's as far as both lists reach.
    void SetAttackConfigs(const std::vector<std::shared_ptr<AttackStepConfig>>& configs);
    void SetAttackStepVFX(int step, std::string slashTemplate, std::vector<std::string> hitTemplates,
                          Vec3 positionOffset, Vec3 rotationOffset);
    void SetHitVFX(std::string hitTemplate) { hitVFXTemplate = std::move(hitTemplate); }
    /// Exactly one collider on the "Enemy" layer within `range` wraps a living target.
    bool IsOnlySingleTargetInRange(float range) const;
    /// The main-map boss that a basic hit struck last.
    Ref<EnemyBody> LastHitBoss() const { return _lastHitBoss; }
    void SetLastHitBoss(Ref<EnemyBody> boss) { _lastHitBoss = boss; }
    int ComboStep() const { return _comboStep; }
    int CurrentAttackStep() const { return _currentAttackStep; }
    int CurrentHitIndex() const { return _currentHitIndex; }

    // The dash and skills.
    /// A quick step backwards; false when refused.
    bool TryDash();
    float DashCooldownRemaining() const;
    /// Starts skill 0..5 of the weapon in hand; false when refused.
    bool TryUseSkill(int index);
    void SetSkillActive(bool active);
    void OnSkillEnd();
    void RefundSkillCooldown(int index, float percent);
    float GetSkillCooldownRemaining(int index) const;
    float GetSkillMaxCooldown(int index) const;
    /// The sword's and the scythe's skill events go to the weapon in hand's component: the sword's without a skill
    /// manager or with a sword, the scythe's with a scythe.
    bool SwordEvents() const;
    bool ScytheEvents() const;
    /// Finds the six scythe skills when the first is missing; logs when it still is.
    void EnsureScytheSkillRefs();
    /// Finds every missing sword skill, then every missing scythe skill.
    void FindSwordSkillRefs();
    /// Cancels every cancellable skill on the hero, wielded or not; the hero's own flags are the caller's.
    void CancelAllSkills();
    /// The sword's and the scythe's skill components, skills 0..5: set by the rig, else found.
    Ref<WeaponSkill> phantomSlash, flashStrike, whirlwindSlash, myriadBlades, bladeFervor, bladeTempest;
    Ref<WeaponSkill> scytheReapingCharge, scytheCrescentRend, scytheGraveSweep, scytheSoulHarvest, scytheDeathsGrasp,
        scytheBloodReckoning;
    /// The reference of the sword's or the scythe's skill 0..5; null for another weapon or skill.
    Ref<WeaponSkill>* SkillRef(int weaponIndex, int index);

    // Damage, status effects, death and respawn.
    /// One blow on the hero. Ignored while dead or invincible.
    void ReceiveDamage(const EnemyHit& hit);
    bool IsDead() const { return stats.IsDead(); }
    void ApplySlow(float percent, float duration);
    void ClearSlow();
    bool IsSlowed() const { return _slowTimer > 0.0f; }
    float SlowMultiplier() const;
    /// Skills are refused while it runs. The effect shows once, however often it is applied.
    void ApplySilence(float duration, std::string effect = {});
    void ClearSilence();
    bool IsSilenced() const { return _silenceTimer > 0.0f; }
    float SilenceRemaining() const { return _silenceTimer > 0.0f ? _silenceTimer : 0.0f; }
    void ApplyExecutionMark(float duration, std::string effect = {});
    void ClearExecutionMark();
    bool HasExecutionMark() const { return _executionMarkTimer > 0.0f; }
    /// True when a stack was added.
    bool ApplyBleedStack(float attackPerTick, float duration, float tickInterval, int maxStacks,
                         std::string effect = {});
    /// Deals what the bleed had still to deal, times 1.8, at once; returns it.
    float DetonateBleed(DamageTag tag);
    void ClearBleed();
    int BleedStackCount() const { return _bleedStackCount; }
    bool IsBleeding() const { return _bleedStackCount > 0; }
    /// The stack count after the call.
    int ApplyCurseStack(float duration, int maxStacks, std::string effect = {});
    void ClearCurse();
    int CurseStackCount() const { return _curseStackCount; }
    bool IsCursed() const { return _curseStackCount > 0; }
    /// Pushes the hero away from `sourcePos`, slowing to rest, and keeps it from acting until 0.2 s after.
    void ApplyKnockBack(Vec3 sourcePos, float distance, float duration);
    void ApplyMitigationWindow(float reduction, float duration);
    float GetMitigationMultiplier() const;
    bool HasMitigationWindow() const;
    void ApplyAscensionStack();
    void ClearAscension();
    int AscensionStacks() const { return _ascensionStacks; }
    void ActivateInvincibility(float duration);
    bool IsInvincible() const { return _isInvincible; }
    void SetInputLocked(bool locked);
    bool IsInputLocked() const { return _inputLocked; }
    bool IsRespawning() const { return _isRespawning; }
    /// The countdown, then full HP at the spawn pose.
    void Respawn();
    /// At once: no countdown, no popup; also ends an idle hold.
    void InstantRespawn();
    void FullReset();
    void FullHeal();
    /// Clears the state of a fight, for the start of the next.
    void ResetCombatState();

    // Stat composition, purse and experience.
    float BaseMaxHP() const;
    float BaseAttack() const;
    float BaseDefense() const;
    float BaseMagicResist() const;
    float BaseAttackSpeed() const;
    float BaseMoveSpeed() const;
    float BaseArmorPen() const { return _baseArmorPen; }
    float BaseMagicPen() const { return _baseMagicPen; }
    void SetBaseMaxHP(float value) { _baseMaxHP = value; }
    void SetBaseAttack(float value) { _baseAttack = value; }
    void SetBaseDefense(float value) { _baseDefense = value; }
    void SetBaseMagicResist(float value) { _baseMagicResist = value; }
    void SetBaseAttackSpeed(float value) { _baseAttackSpeed = value; }
    void SetBaseMoveSpeed(float value) { _baseMoveSpeed = value; }
    void SetBaseArmorPen(float value) { _baseArmorPen = value > 0.0f ? value : 0.0f; }
    void SetBaseMagicPen(float value) { _baseMagicPen = value > 0.0f ? value : 0.0f; }
    /// Rebuilds the multiplied stats from their bases and re-applies the tracked bonuses.
    void RefreshBonusStats();
    /// Zeroes every additive stat and recomposes from nothing: the way back to a known state.
    void HardRecalcStats();
    void ResetPassiveTracking();
    /// The server's balances; a negative one refuses all three.
    bool ApplyServerCurrency(int64_t gold, int64_t diamond, int64_t crystal, std::string_view source);
    void AddGold(int64_t amount);
    void AddDiamond(int64_t amount);
    /// Levels up as often as the curve allows, `OnLevelUp` once a level, then `OnExpChanged`.
    void AddExp(int64_t amount);

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    bool OnMessage(std::string_view name, const MessageArgument& argument) override;

private:
    // Movement.
    void TickTimers(float dt);
    void TickStatus(float dt);
    void ManualMove(float dt, Vec3& step);
    void AutoBattle(float dt, Vec3& step);
    void WalkAlong(Vec3 direction, float dt, Vec3& step);
    void FaceDirection(Vec3 direction);
    void StopWalking();
    void EndActions();

    // The basic attack.
    float StepMultiplier() const;
    void SpawnSlash(const AttackStepConfig& config, int hit);
    void StrikeCone();
    void StrikeStaff(WeaponSkillManager& skills);
    /// The scene's camera rig, found once it exists.
    CameraController* CameraRig();
    void StopBasicAttack();
    void EndAttack();

    // The dash and skills.
    /// An "OnSkillN..." event of a sword or scythe clip, handed to its component; false for any other name.
    bool ForwardSkillEvent(std::string_view name);
    /// Fills the weapon's empty references from the hero's root and below.
    void FindSkillRefs(int weaponIndex);
    WeaponSkill* SwordSkill(int index) const;

    // Damage.
    void Die();
    Ref<Object> AttachStatusEffect(const std::string& effect);
    void DestroyStatusEffect(Ref<Object>& effect);
    void StandAtSpawn();
    Routine KnockBackRoutine(Vec3 direction, float distance, float duration);
    Routine RespawnRoutine();

    // Composition.
    void CaptureBases();

    Ref<CharacterMover> _cc;
    Ref<Animator> _anim;
    Ref<AudioSource> _audioSource;
    Ref<CameraController> _camCtrl;

    Vec3 _moveInput = ZERO;
    int _comboStep = 0;
    float _comboTimer = 0.0f;
    float _attackTimer = 0.0f;
    float _scanTimer = 0.0f;
    float _dashTimer = 0.0f;
    bool _isDashing = false;
    Vec3 _dashDir = ZERO;
    float _dashElapsed = 0.0f;
    Ref<Object> _currentTarget;
    Ref<EnemyBody> _lastHitBoss;
    bool _isAttacking = false;
    int _currentAttackStep = 0;
    int _currentHitIndex = 0;
    int _currentVFXHitIndex = 0;
    bool _isUsingSkill = false;
    /// Game time after which a stuck action is cleared; 0 for none.
    double _actionResetTime = 0.0;
    float _verticalVelocity = 0.0f;
    std::array<float, SKILL_SLOTS> _skillCooldowns{};
    bool _forceIdle = false;
    Vec3 _spawnPosition = ZERO;
    Quat _spawnRotation = NO_ROTATION;
    bool _saveDataApplied = false;
    std::string _appliedPlayerId;
    bool _isRespawning = false;
    bool _inputLocked = false;

    float _silenceTimer = 0.0f;
    Ref<Object> _silenceVFX;
    float _executionMarkTimer = 0.0f;
    Ref<Object> _executionMarkVFX;
    float _slowPercent = 0.0f;
    float _slowTimer = 0.0f;
    int _bleedStackCount = 0;
    float _bleedAttackPerStack = 0.0f;
    double _bleedExpire = 0.0;
    double _bleedNextTick = 0.0;
    float _bleedTickInterval = 1.0f;
    Ref<Object> _bleedVFX;
    int _curseStackCount = 0;
    double _curseExpire = 0.0;
    Ref<Object> _curseVFX;
    int _ascensionStacks = 0;
    double _ascensionExpire = 0.0;
    int64_t _ascensionFrame = -1;
    float _mitigationMultiplier = 1.0f;
    double _mitigationUntil = 0.0;
    bool _isInvincible = false;
    float _invincibleTimer = 0.0f;
    RoutineHandle _respawnRoutine;

    float _baseMaxHP = -1.0f;
    float _baseAttack = -1.0f;
    float _baseDefense = -1.0f;
    float _baseMagicResist = -1.0f;
    float _baseAttackSpeed = -1.0f;
    float _baseArmorPen = 0.0f;
    float _baseMagicPen = 0.0f;
    float _baseMoveSpeed = -1.0f;
    float _prevAttrCritCh = 0.0f;
    float _prevAttrCritDmg = 0.0f;
    float _prevAttrPhysicDmg = 0.0f;
    float _prevAttrMagicDmg = 0.0f;
    float _prevPassiveDmgRed = 0.0f;
    float _prevPassiveLifeSteal = 0.0f;
    float _prevPassiveCDR = 0.0f;
    float _prevPassiveHPRegen = 0.0f;
    float _prevSetDivineDmg = 0.0f;
    float _prevSetGodslayerDmg = 0.0f;
    float _prevSetDmgReduction = 0.0f;
};

} // namespace ostras
