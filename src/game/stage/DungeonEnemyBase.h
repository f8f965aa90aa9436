#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Math.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/hero/combat/CombatCalculator.h"
#include "game/hero/combat/EnemyBody.h"
#include "game/hero/combat/EnemyHit.h"
#include "rules/hero/DamageTag.h"
#include "rules/stage/BossAttackConfig.h"
#include "rules/stage/OnHitBleed.h"
#include "rules/stage/OnHitCurse.h"
#include "rules/stage/ProjectileMode.h"

/// The enemy and boss body of every fight away from the main map: the dungeons, the pantheon, the opening fight and
/// the guild boss make their enemies of it, and a boss's guardian spirits and mirror images are such bodies too. It
/// owns its HP and numbers, walks to the hero over the navigation mesh, attacks on a timer and lands its blow or its
/// shot on the clip's hit frame, takes the hero's blows through resistances, a multiplier, a mitigation window and a
/// shield, can be made immortal, regenerating, vanished or teleported, shows a small bar over itself, and dies with a
/// short dissolve. `OnDamageDealt` tells its fight of every hit it takes and `OnDied` of its death.
///
/// It differs from the main map's `EnemyAI` on purpose (its reach, its knock-back, its shield and its numbers), and
/// shares with it only what the hero's blows, the boss specials and the shots need.
namespace ostras {

class Animator;
class AudioSource;
class Collider;
class Component;
class Light;
class NavAgent;
class Object;
class WorldBar;
struct EnemyResistanceDef;
struct ProjectileVolley;

class DungeonEnemyBase : public EnemyBody, public IPlayerDamageDealer {
public:
    static constexpr float LIFE_STEAL_MAX = 1.0f;
    static constexpr float CRIT_RESIST_MAX = 0.75f;
    static constexpr float MIN_INTERVAL_MULTIPLIER = 0.05f;
    static constexpr float MITIGATION_CAP = 0.9f;
    /// A melee blow lands up to this many times its reach; a shot is held beyond its range × RANGED_REACH.
    static constexpr float MELEE_REACH = 2.0f;
    static constexpr float RANGED_REACH = 1.5f;
    static constexpr float DEFAULT_CONE = 90.0f;
    static constexpr float SHOT_HEIGHT = 1.2f;
    static constexpr float KNOCK_BACK_DISTANCE = 5.0f;
    static constexpr float KNOCK_BACK_SECONDS = 0.4f;
    static constexpr float TELEPORT_SNAP = 6.0f;
    static constexpr double REMOVE_AFTER_DEATH = 0.1;

    /// A body of content/dungeon_enemies by name, at a pose under a parent: its figure and animator, its colliders,
    /// agent, sound and bar, on the "Enemy" layer and tag; a boss brain and its special attacks when its content
    /// gives them. Not yet live: the caller sets `IsBoss`, then calls `Init`. Null, with an error, for an unknown
    /// name.
    static DungeonEnemyBase* Create(std::string_view name, Vec3 position, Quat rotation, Object* parent);

    // Set by its content.
    Ref<Animator> anim;
    Ref<NavAgent> agent;
    float attackRange = 2.5f;
    float attackInterval = 2.0f;
    /// Ranged picks the shot.
    DamageTag damageTag = DamageTag::MeleePhysic;
    std::string projectilePrefab;
    std::string projectileHitVFX;
    float projectileSpeed = 10.0f;
    Ref<Object> projectileSpawnPoint;
    ProjectileMode projectileMode = ProjectileMode::Homing;
    float projectileMaxRange = 30.0f;
    float lifeSteal = 0.0f;
    EnemyDamageResistance resistances;
    float projectileSlowPercent = 0.0f;
    float projectileSlowDuration = 3.0f;
    OnHitBleed onHitBleed;
    OnHitCurse onHitCurse;
    Ref<WorldBar> hpFill;
    Vec3 hpBarOffset{0.0f, 2.5f, 0.0f};
    std::string enemyName = "Enemy";
    bool skipGetHitAnim = false;
    bool isStationary = false;
    /// A spark on every hit; while it is set, each hit also takes the body's colliders away for one frame.
    std::string hitParticlePrefab;
    Ref<Light> hitLight;
    float hitLightIntensity = 3.0f;
    float hitLightFadeSpeed = 5.0f;
    std::string deathParticlePrefab;

    // Set by `Init` and the spawners.
    float attack = 0.0f;
    float critChance = 0.0f;
    float critDamage = 1.5f;
    float armorPenetration = 0.0f;
    float magicPenetration = 0.0f;
    float defenseIgnorePercent = 0.0f;
    /// Above 0: melee hits take this share of the hero's max HP as true damage instead.
    float percentMaxHpDamage = 0.0f;
    bool percentMaxHpDamageLeavesOneHp = true;

    /// The dying body; raised once.
    Event<DungeonEnemyBase&> OnDied;
    /// Each accepted hit's damage after every multiplier, before the shield.
    Event<float> OnDamageDealt;

    DungeonEnemyBase();

    virtual void Init(float hp, float atk, float def, float mres);
    void SetLifeSteal(float value);
    void SetCritResist(float value);
    const EnemyDamageResistance& Resistances() const { return resistances; }
    void SetResistances(const EnemyDamageResistance* value);
    /// The reductions as content writes them.
    void SetResistances(const EnemyResistanceDef& value);
    void SetAttackIntervalMultiplier(float multiplier);
    float AttackInterval() const { return attackInterval; }
    float EffectiveAttackInterval() const { return attackInterval * _attackIntervalMultiplier; }
    void SetImmortal(bool immortal) { _isImmortal = immortal; }
    /// A share of max HP each second.
    void SetHPRegen(float percent) { _hpRegenPercent = percent; }
    void SetIsBoss(bool boss) { _isBoss = boss; }
    bool IsVanished() const { return _isVanished; }
    float ShieldHP() const { return _shieldHP; }
    float IncomingDamageMultiplier() const { return _incomingDamageMultiplier; }
    float GetCritResist() const { return critResist; }
    float GetEvasion() const { return evasionChance; }
    float GetMitigationMultiplier() const;
    const OnHitBleed& BleedConfig() const { return onHitBleed; }
    const OnHitCurse& CurseConfig() const { return onHitCurse; }
    /// current / max, unclamped; 0 without max HP.
    float HPPercent() const;

    // What the hero's blows use.
    EnemyBodyKind BodyKind() const override { return EnemyBodyKind::Dungeon; }
    bool IsDead() const override { return _isDead; }
    bool IsBoss() const override { return _isBoss; }
    /// An instant kill takes no boss.
    bool CanBeExecuted() const override { return !_isBoss; }
    void TakeDamage(float amount, bool isCrit, bool silent) override;

    /// The HP gained, up to max HP; 0 for the dead or an amount of 0 or less.
    float Heal(float amount) override;
    void OnDamageDealtToPlayer(float finalDamage) final;
    void ApplyMitigationWindow(float reduction, float duration);
    /// Replaces any shield left; never below 0.
    void AddShield(float amount);
    void RemoveShield() { _shieldHP = 0.0f; }
    void SetIncomingDamageMultiplier(float multiplier);

    void FaceTarget();
    /// Hidden, untouchable and standing still, or back again.
    virtual void SetVanished(bool vanished);
    /// To the nearest navigable point within 6 m, else exactly there.
    void TeleportTo(Vec3 position);

    // The clips' events.
    virtual void OnAttackHit();
    void OnEnemyAttackHit() { OnAttackHit(); }
    void SpawnProjectile();
    void OnDeathAnimEnd();

    /// One shot of the body's own kind at the hero, turned by the offset and scaled.
    void FireProjectile(float aimYawOffset, float damageScale, std::shared_ptr<ProjectileVolley> volley);
    bool TryApplyBleedToPlayer();
    bool TryApplyCurseToPlayer();

protected:
    void Update() override;
    /// Its bar lives on the world canvas, not under it, so it goes with it by hand.
    void OnDestroy() override;
    bool OnMessage(std::string_view name, const MessageArgument& argument) override;
    /// The per-frame step; `DungeonBossAI` replaces it.
    virtual void Step(float dt);
    virtual void PerformAttack();
    /// The attack row of the attack in progress; none for the base body.
    virtual const BossAttackConfig* CurrentAttackConfig() const { return nullptr; }
    virtual void Die();

    /// The hero's object, looked up again when it is missing; null without a hero.
    Object* FindPlayer();
    /// Halts the agent on its spot and stands the figure still.
    void StopMoving();
    /// Walks toward the hero over the mesh.
    void ChasePlayer();
    void SetSpeedParameter(float value);
    /// While a swing's clip runs: its state is tagged "Attack", or the animator is between states.
    bool AttackClipRuns() const;

    float _attackTimer = 0.0f;
    bool _isPerformingAttack = false;
    Ref<Object> _player;
    bool _isDead = false;

private:
    void RedrawBar();
    void ShowHitNumbers(float absorbed, float hpLost, bool isCrit);
    void PlayHitEffect();
    Routine RestoreCollidersRoutine(std::vector<Ref<Collider>> colliders);
    /// The colliders among its children that are switched on, which it switches off.
    std::vector<Ref<Collider>> SwitchOffColliders();
    /// A blow of the body's own on the hero, with its bleed and curse rolls.
    void StrikePlayer(float amount, DamageTag tag, bool percentHit);
    void FireRowProjectile(const BossAttackConfig& row, float amount);
    /// Shows an effect by name for a while; an empty name shows nothing.
    static void PlaceEffect(std::string_view name, Vec3 at, Quat rotation, double seconds);

    Ref<AudioSource> _audio;
    std::vector<Ref<Collider>> _vanishColliders;
    std::vector<Ref<Component>> _vanishRenderers;
    bool _vanishCollected = false;
    float _mitigationMultiplier = 1.0f;
    double _mitigationUntil = 0.0;
    float _attackIntervalMultiplier = 1.0f;
    float _currentLightIntensity = 0.0f;
    float _shieldHP = 0.0f;
    bool _isImmortal = false;
    float _hpRegenPercent = 0.0f;
    bool _isBoss = false;
    bool _isVanished = false;
    float _incomingDamageMultiplier = 1.0f;
};

} // namespace ostras
