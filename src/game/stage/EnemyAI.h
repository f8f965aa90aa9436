#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Math.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "game/hero/combat/CombatCalculator.h"
#include "game/hero/combat/EnemyBody.h"
#include "game/hero/combat/EnemyHit.h"
#include "rules/hero/DamageTag.h"
#include "rules/stage/BossAttackConfig.h"
#include "rules/stage/ChapterDataSO.h"
#include "rules/stage/OnHitBleed.h"
#include "rules/stage/OnHitCurse.h"
#include "rules/stage/ProjectileMode.h"
#include "rules/stage/StageScaling.h"

/// The body and brain of every enemy and boss on the main map. It is made from an enemy kind of the stage's pool,
/// scaled by the stage's multipliers, grows out of the ground, chases the hero within its detect range, attacks
/// in reach (a blow, or a shot for a ranged kind; a kind with attack rows uses them in turn), takes the hero's blows
/// through its resistances, shield and mitigation window, and dies with its kill reward. A boss is the same body
/// with eight times the hit points and seven times the attack; it does not grow in, does not flinch, and pays
/// nothing on dying, since the server pays the stage boss.
///
/// It hurts the hero only through `PlayerController::ReceiveDamage` and the hero's status operations, naming itself
/// as the dealer so that its life steal hears of the HP it took. Its clips drive its hits by animation events:
/// "OnEnemyAttackHit", "OnBossHit", "OnBossAttackHit" (with the row) and "OnDeathAnimEnd".
///
/// A boss whose kind gives it special attacks carries a `BossSpecialAttackSystem` beside it: while a special is cast
/// it stands still, when its attack timer runs out it tries a ready special in reach before its own attack, and a
/// special-only boss stands facing the hero instead of attacking. Its "OnBossHit" lands the special's hit while one
/// is cast.
///
/// Its code is split by concern: making it and its frame of chasing (EnemyAI.cpp), what it does to the hero
/// (EnemyAttacks.cpp), and what the hero does to it, to its death (EnemyDeath.cpp).
namespace ostras {

class Animator;
class AudioSource;
class BossSpecialAttackSystem;
class NavAgent;
class Object;
class PlayerController;
class WorldBar;

class EnemyAI : public EnemyBody, public IPlayerDamageDealer {
public:
    enum class State { Spawning = 0, Idle = 1, Chase = 2, Attack = 3, Dead = 4 };

    static constexpr float BOSS_HP_FACTOR = 8.0f;
    static constexpr float BOSS_ATTACK_FACTOR = 7.0f;
    static constexpr float FADE_IN_SECONDS = 0.5f;
    /// However fast an enemy attacks, two basic attacks are this far apart.
    static constexpr float MIN_ATTACK_INTERVAL = 1.5f;
    /// After a special begins, its attack timer waits this long.
    static constexpr float SPECIAL_ATTACK_PAUSE = 1.0f;
    static constexpr float STOPPING_SHARE = 0.9f;
    /// Beyond detect range × this a chaser gives up; beyond the attack range × this an attacker chases again.
    static constexpr float LEASH = 1.5f;
    static constexpr float MELEE_REACH = 1.2f;
    static constexpr float ROW_REACH = 1.5f;
    static constexpr float SHOT_REACH = 1.5f;
    static constexpr float DEFAULT_ANGLE = 90.0f;
    static constexpr float SHOT_HEIGHT = 1.2f;
    static constexpr float ROW_KNOCK_BACK_DISTANCE = 5.0f;
    static constexpr float ROW_KNOCK_BACK_SECONDS = 0.4f;
    static constexpr double REMOVE_AFTER_DEATH = 0.1;

    /// The kind it was made from.
    EnemyRef baseData;
    /// An effect name; empty: the built-in burst.
    std::string deathParticlePrefab;
    Vec3 hpBarOffset{0.0f, 2.5f, 0.0f};
    /// The name over its bar; empty: the kind's.
    std::string enemyName;
    Ref<WorldBar> hpFill;

    // The basic attack's shot, for a kind whose basic attack is ranged.
    std::string projectilePrefab;
    std::string projectileHitVFX;
    float projectileSpeed = 10.0f;
    Ref<Object> projectileSpawnPoint;
    ProjectileMode projectileMode = ProjectileMode::Homing;
    float projectileMaxRange = 30.0f;

    float attack = 0.0f;
    float attackSpeed = 1.0f;
    Event<> OnDeath;
    float moveSpeed = 2.0f;
    float critChance = 0.0f;
    float critDamage = 1.5f;
    float armorPenetration = 0.0f;
    float magicPenetration = 0.0f;
    float defenseIgnorePercent = 0.0f;
    float lifeSteal = 0.0f;
    EnemyDamageResistance resistances;
    float projectileSlowPercent = 0.0f;
    float projectileSlowDuration = 3.0f;
    OnHitBleed onHitBleed;
    OnHitCurse onHitCurse;
    float detectRange = 8.0f;
    float attackRange = 1.5f;
    int64_t expReward = 0;
    int64_t goldReward = 0;
    /// Stands at full size at once.
    bool skipSpawnAnimation = false;
    /// Used in turn instead of the basic attack.
    std::vector<BossAttackConfig> bossAttacks;
    /// Ranged makes the basic attack a shot.
    DamageTag normalDamageTag = DamageTag::MeleePhysic;

    EnemyAI();

    /// A body of this kind at `position` under `parent`, as its description says: figure and animator, the one
    /// capsule the hero's blows find, its agent and sound, on the "Enemy" layer and tag. Not yet live: `Init` it.
    static EnemyAI& Create(const EnemyRef& data, Vec3 position, Object* parent);

    /// Makes it live, scaled by the stage's multipliers.
    void Init(EnemyRef data, StageMultipliers mults);

    // What the hero's blows use.
    EnemyBodyKind BodyKind() const override { return EnemyBodyKind::Stage; }
    bool IsDead() const override { return _state == State::Dead; }
    bool IsBoss() const override { return baseData && baseData->isBoss; }
    void TakeDamage(float amount, bool isCrit, bool silent) override;

    State CurrentState() const { return _state; }
    bool IsFrozen() const { return _frozen; }
    bool IsAttacking() const { return _isAttacking; }
    /// 0..1 of its hit points; 0 without any.
    float HPPercent() const;
    /// What was healed; nothing for the dead or an amount of 0 or less.
    float Heal(float amount) override;
    float ShieldHP() const { return _shieldHP; }
    /// Replaces the shield, it does not add.
    void AddShield(float amount) { _shieldHP = amount; }
    void RemoveShield() { _shieldHP = 0.0f; }
    void SetMaxHP(float hp);
    /// Stops everything for good: it stands where it is until it is removed.
    void FreezeInPlace();
    /// Damage taken × (1 − reduction, at most 0.9) for `duration` seconds; a weaker window only lengthens a
    /// stronger one that runs.
    void ApplyMitigationWindow(float reduction, float duration);
    float GetMitigationMultiplier() const;

    void OnDamageDealtToPlayer(float finalDamage) override;
    bool TryApplyBleedToPlayer();
    bool TryApplyCurseToPlayer();
    float GetDefense() const { return defense; }
    float GetEvasion() const { return evasionChance; }
    float GetCritResist() const { return critResist; }
    const OnHitBleed& BleedConfig() const { return onHitBleed; }
    const OnHitCurse& CurseConfig() const { return onHitCurse; }

    /// The reach of the attack it would make next: that row's, or its own without rows.
    float NextAttackRange() const;
    /// The longest reach of its own and of every row, or of its specials when theirs is longer and not unbounded.
    float MaxAttackRange() const;
    /// The special attacks beside it; null without.
    BossSpecialAttackSystem* Specials() const;

    // The clips' events.
    void OnEnemyAttackHit();
    void OnBossHit();
    void OnBossAttackHit(int attackIndex);
    void OnDeathAnimEnd();

protected:
    void OnEnable() override;
    /// Its bar lives on the world canvas, not under it, so it goes with it by hand.
    void OnDestroy() override;
    void Update() override;
    bool OnMessage(std::string_view name, const MessageArgument& argument) override;

private:
    void BuildBar();
    void RedrawBar();
    void Grow(float dt);
    void Think(float dt);
    void MoveTowardHero(Vec3 heroPosition, float dt);
    void StopMoving();
    void FaceHero(Vec3 heroPosition);
    void SetSpeedParameter(float value);
    void PerformAttack();
    void FindSpecials();
    /// Its specials when it has them switched on; else null.
    BossSpecialAttackSystem* ActiveSpecials() const;
    /// At the end of its attack timer: a ready special in reach, cast. True when one began.
    bool TryStartSpecial(Vec3 heroPosition, float distance);
    void LandRowHit(int index, float distance);
    /// Shows an effect by name for a while; an empty name shows nothing.
    static void PlaceEffect(std::string_view name, Vec3 at, Quat rotation, double seconds);
    /// A blow of this body's own on the hero, in melee, with its bleed and curse rolls.
    void StrikeHero(PlayerController& hero, float damage, DamageTag tag);
    void FireProjectile(const BossAttackConfig* row, float damage);
    void Die();
    void Explode();
    void SpawnDeathBurst();

    Ref<Animator> _anim;
    Ref<AudioSource> _audio;
    Ref<NavAgent> _agent;
    Ref<Object> _player;
    /// The special attacks beside it, when it has them.
    Ref<BossSpecialAttackSystem> _specials;
    float _shieldHP = 0.0f;
    State _state = State::Idle;
    float _attackTimer = 0.0f;
    bool _isFadingIn = false;
    float _fadeInTimer = 0.0f;
    Vec3 _originalScale = ONE;
    bool _frozen = false;
    int _lastBossAttackIndex = -1;
    int _currentAttackIndex = 0;
    bool _isAttacking = false;
    bool _warnedBlankTrigger = false;
    float _mitigationMultiplier = 1.0f;
    double _mitigationUntil = 0.0;
};

} // namespace ostras
