#include "game/stage/EnemyAI.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Figure.h"
#include "engine/animation/FigureModel.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Sounds.h"
#include "engine/effects/Effects.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/WorldCanvas.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/frame/NumberFormatter.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/hero/combat/OnHitAfflictions.h"
#include "game/stage/BossStageManager.h"
#include "game/stage/EnemyProjectile.h"
#include "game/stage/EnemySpawner.h"

namespace ostras {
namespace {

constexpr std::string_view ENEMY = "Enemy";
constexpr std::string_view BUILT_IN_BURST = "enemy_death_built_in";
constexpr Color CRIT_WITHOUT_SETTINGS{1.0f, 0.1f, 0.1f, 1.0f};
constexpr Color HIT_WITHOUT_SETTINGS{0.9f, 0.35f, 0.1f, 1.0f};
constexpr Vec2 BAR_SIZE{64.0f, 7.0f};
constexpr Color BAR_COLOR{0.9f, 0.28f, 0.3f, 1.0f};

/// The burst a body without its own leaves: white motes that shrink and fade in under a second.
std::shared_ptr<const EffectTemplate> BuiltInBurst() {
    if (auto look = Effects::Find(BUILT_IN_BURST)) return look;
    ParticleSettings motes;
    motes.name = "motes";
    motes.duration = 0.5f;
    motes.bursts = {{.time = 0.0f, .count = 40}};
    motes.emitter = {.shape = EmitterShape::Sphere, .radius = 0.5f};
    motes.lifetime = 0.8f;
    motes.speed = 3.0f;
    motes.size = 0.15f;
    motes.color = ColorGradient::Constant(WHITE);
    motes.gravity = 0.5f;
    motes.sizeOverLife = Curve::Line(1.0f, 0.0f);
    motes.colorOverLife = ColorGradient::Line(WHITE, Color{0.7f, 0.7f, 0.7f, 0.0f});
    motes.space = ParticleSpace::World;
    Effects::Add(std::string(BUILT_IN_BURST), EffectTemplate{.particles = {motes}});
    return Effects::Find(BUILT_IN_BURST);
}

/// The angle between the body's facing and the way to the hero, on the ground; 0 when they stand on one spot.
float AngleToHero(const Object& body, Vec3 heroPosition) {
    const Vec3 toward = Flat(heroPosition - body.Position());
    if (SquaredLength(toward) <= 0.0f) return 0.0f;
    return Angle(Flat(body.Forward()), toward);
}

void PlaceEffect(std::string_view name, Vec3 at, Quat rotation, double seconds) {
    if (name.empty()) return;
    if (Object* shown = Effects::Spawn(name, at, rotation)) Destroy(*shown, seconds);
}

} // namespace

EnemyAI::EnemyAI() {
    // Unscaled stats are taken from the kind at enabling only while the body has none of its own.
    maxHP = 0.0f;
    currentHP = 0.0f;
}

EnemyAI& EnemyAI::Create(const EnemyRef& data, Vec3 position, Object* parent) {
    const EnemyPrefab& prefab = data->prefab;
    Object& root = Object::Create(data->enemyName.empty() ? std::string(ENEMY) : data->enemyName, parent);
    root.SetPosition(position);
    root.tag = std::string(ENEMY);
    root.layer = Layers::Define(ENEMY);
    // Everything is added before the body wakes, so that it finds its parts when it is enabled.
    root.SetActive(false);
    const AnimationLibrary* cast = Animation::Library();
    const FigureModel* model = cast ? cast->FindFigure(prefab.figure) : nullptr;
    Figure& figure = root.Add<Figure>(model);
    root.Add<FigureRenderer>();
    root.Add<BlobShadow>().radius = std::max(prefab.colliderRadius, 0.5f);
    root.Add<Animator>(model && cast ? cast->FindController(model->controller) : nullptr);
    auto& body = root.Add<CapsuleCollider>();
    body.radius = prefab.colliderRadius;
    body.height = prefab.colliderHeight;
    body.center = {0.0f, prefab.colliderHeight * 0.5f, 0.0f};
    auto& agent = root.Add<NavAgent>();
    agent.radius = prefab.agentRadius;
    agent.angularSpeed = 360.0f;
    root.Add<AudioSource>();

    auto& enemy = root.Add<EnemyAI>();
    enemy.baseData = data;
    enemy.deathParticlePrefab = prefab.deathParticlePrefab;
    enemy.hpBarOffset = prefab.hpBarOffset;
    enemy.normalDamageTag = prefab.normalDamageTag;
    enemy.projectilePrefab = prefab.projectilePrefab;
    enemy.projectileHitVFX = prefab.projectileHitVFX;
    enemy.projectileSpeed = prefab.projectileSpeed;
    enemy.projectileMode = prefab.projectileMode;
    enemy.projectileMaxRange = prefab.projectileMaxRange;
    enemy.projectileSlowPercent = prefab.projectileSlowPercent;
    enemy.projectileSlowDuration = prefab.projectileSlowDuration;
    enemy.bossAttacks = prefab.bossAttacks;
    enemy.onHitBleed = prefab.onHitBleed;
    enemy.onHitCurse = prefab.onHitCurse;
    if (!prefab.projectileSpawnPoint.empty()) {
        Object& muzzle = Object::Create("Projectile spawn", &root);
        if (figure.Attach(muzzle, prefab.projectileSpawnPoint)) enemy.projectileSpawnPoint = &muzzle;
    }
    root.SetActive(true);
    return enemy;
}

void EnemyAI::OnEnable() {
    if (!_anim) _anim = Owner().Get<Animator>();
    if (!_agent) _agent = Owner().Get<NavAgent>();
    if (!_audio) _audio = Owner().Get<AudioSource>();
    if (!_audio) _audio = &Owner().Add<AudioSource>();
    if (baseData && maxHP <= 0.0f) {
        maxHP = currentHP = baseData->maxHP;
        attack = baseData->attack;
        attackSpeed = baseData->attackSpeed;
        defense = baseData->defense;
        magicResist = baseData->magicResist;
        moveSpeed = baseData->moveSpeed;
        detectRange = baseData->detectRange;
        attackRange = baseData->attackRange;
    }
    if (_agent) {
        _agent->speed = moveSpeed;
        _agent->stoppingDistance = attackRange * STOPPING_SHARE;
        _agent->updateRotation = false;
    }
    _lastBossAttackIndex = -1;
    if (_state != State::Dead) _state = State::Idle;
}

void EnemyAI::Init(EnemyRef data, StageMultipliers mults) {
    baseData = std::move(data);
    if (!baseData) return;
    const EnemyDataSO& kind = *baseData;
    const bool boss = kind.isBoss;
    maxHP = currentHP = kind.maxHP * mults.hp * (boss ? BOSS_HP_FACTOR : 1.0f);
    attack = kind.attack * mults.atk * (boss ? BOSS_ATTACK_FACTOR : 1.0f);

    attackSpeed = kind.attackSpeed;
    moveSpeed = kind.moveSpeed;
    critChance = kind.critChance;
    critDamage = kind.critDamage;
    evasionChance = kind.evasionChance;
    critResist = kind.critResist;
    lifeSteal = kind.lifeSteal;
    detectRange = kind.detectRange;
    attackRange = kind.attackRange;
    defense = kind.defense * mults.def;
    magicResist = kind.magicResist * mults.def;
    armorPenetration = kind.armorPenetration * mults.pen;
    magicPenetration = kind.magicPenetration * mults.pen;
    defenseIgnorePercent = Clamp(kind.defenseIgnorePercent, 0.0f, 1.0f);
    if (kind.resistances) {
        resistances = {.physicReduction = kind.resistances->physicReduction,
                       .magicReduction = kind.resistances->magicReduction,
                       .divineReduction = kind.resistances->divineReduction,
                       .godslayerReduction = kind.resistances->godslayerReduction,
                       .allReduction = kind.resistances->allReduction};
    }
    expReward = RoundToLong(static_cast<double>(kind.baseExpReward) * static_cast<double>(mults.reward));
    goldReward = RoundToLong(static_cast<double>(kind.baseGoldReward) * static_cast<double>(mults.reward));

    if (!_anim) _anim = Owner().Get<Animator>();
    if (!_agent) _agent = Owner().Get<NavAgent>();
    if (_agent) {
        _agent->speed = moveSpeed;
        _agent->acceleration = moveSpeed * 10.0f;
        _agent->stoppingDistance = attackRange * STOPPING_SHARE;
    }
    if (Ref<PlayerController> hero = PlayerController::Instance) _player = &hero->Owner();
    Owner().tag = std::string(ENEMY);
    _originalScale = Owner().localScale;

    if (boss || skipSpawnAnimation) {
        _state = State::Idle;
        _isFadingIn = false;
        Owner().localScale = _originalScale;
        if (_agent) _agent->SetEnabled(true);
    } else {
        _state = State::Spawning;
        _isFadingIn = true;
        _fadeInTimer = 0.0f;
        Owner().localScale = ZERO;
        if (_agent) _agent->SetEnabled(false);
    }
    BuildBar();
}

void EnemyAI::BuildBar() {
    if (!hpFill) {
        WorldCanvas* canvas = World::FindFirst<WorldCanvas>();
        if (!canvas) canvas = &WorldCanvas::Create();
        hpFill = &WorldBar::Create(*canvas, "HP bar", &Owner(), hpBarOffset, BAR_SIZE, BAR_COLOR);
    }
    RedrawBar();
}

void EnemyAI::OnDestroy() {
    if (hpFill) Destroy(hpFill->Owner());
}

void EnemyAI::RedrawBar() {
    if (hpFill) hpFill->SetFill(HPPercent());
}

float EnemyAI::HPPercent() const {
    return maxHP <= 0.0f ? 0.0f : currentHP / maxHP;
}

float EnemyAI::Heal(float amount) {
    if (amount <= 0.0f || IsDead()) return 0.0f;
    const float before = currentHP;
    currentHP = std::min(currentHP + amount, maxHP);
    const float healed = currentHP - before;
    if (healed > 0.0f) RedrawBar();
    return healed > 0.0f ? healed : 0.0f;
}

void EnemyAI::SetMaxHP(float hp) {
    maxHP = currentHP = hp;
    RedrawBar();
}

void EnemyAI::FreezeInPlace() {
    _frozen = true;
    _isAttacking = false;
    StopMoving();
}

void EnemyAI::ApplyMitigationWindow(float reduction, float duration) {
    if (reduction <= 0.0f || duration <= 0.0f) return;
    const float multiplier = 1.0f - std::min(reduction, 0.9f);
    const double now = Time::PreciseNow();
    if (now < _mitigationUntil && multiplier > _mitigationMultiplier) {
        _mitigationUntil = std::max(_mitigationUntil, now + duration);
        return;
    }
    _mitigationMultiplier = multiplier;
    _mitigationUntil = now + duration;
}

float EnemyAI::GetMitigationMultiplier() const {
    return Time::PreciseNow() < _mitigationUntil ? _mitigationMultiplier : 1.0f;
}

void EnemyAI::OnDamageDealtToPlayer(float finalDamage) {
    if (finalDamage > 0.0f && lifeSteal > 0.0f) Heal(lifeSteal * finalDamage);
}

bool EnemyAI::TryApplyBleedToPlayer() {
    return TryBleedHero(onHitBleed, attack);
}

bool EnemyAI::TryApplyCurseToPlayer() {
    return TryCurseHero(onHitCurse, {.attack = attack,
                                     .critChance = critChance,
                                     .critDamage = critDamage,
                                     .tag = normalDamageTag,
                                     .armorPen = armorPenetration,
                                     .magicPen = magicPenetration,
                                     .defIgnorePercent = defenseIgnorePercent});
}

float EnemyAI::NextAttackRange() const {
    if (bossAttacks.empty()) return attackRange;
    const size_t next = static_cast<size_t>(_lastBossAttackIndex + 1) % bossAttacks.size();
    return bossAttacks[next].GetRange(attackRange);
}

float EnemyAI::MaxAttackRange() const {
    float longest = attackRange;
    for (const BossAttackConfig& row : bossAttacks) longest = std::max(longest, row.GetRange(attackRange));
    return longest;
}

void EnemyAI::Update() {
    const float dt = Time::Delta();
    if (_isFadingIn) {
        Grow(dt);
        return;
    }
    if (_state == State::Dead || _frozen) return;
    if (!_player) {
        if (Ref<PlayerController> hero = PlayerController::Instance) _player = &hero->Owner();
        if (!_player) return;
    }
    Think(dt);
}

void EnemyAI::Grow(float dt) {
    _fadeInTimer += dt;
    const float t = Clamp(_fadeInTimer / FADE_IN_SECONDS, 0.0f, 1.0f);
    const float grown = 1.0f - (1.0f - t) * (1.0f - t);
    Owner().localScale = _originalScale * grown;
    if (t < 1.0f) return;
    Owner().localScale = _originalScale;
    _isFadingIn = false;
    _state = State::Idle;
    if (_agent) _agent->SetEnabled(true);
}

void EnemyAI::Think(float dt) {
    _attackTimer -= dt;
    const Vec3 hero = _player->Position();
    const float d = Distance(Owner().Position(), hero);
    switch (_state) {
        case State::Idle:
            SetSpeedParameter(0.0f);
            if (d <= detectRange) _state = State::Chase;
            break;
        case State::Chase:
            if (d <= MaxAttackRange()) {
                _state = State::Attack;
                StopMoving();
            } else if (d > detectRange * LEASH) {
                _state = State::Idle;
                StopMoving();
            } else {
                MoveTowardHero(hero, dt);
            }
            break;
        case State::Attack:
            if (_isAttacking) {
                StopMoving();
                if (_anim && !_anim->IsInTransition() && !_anim->CurrentStateInfo().HasTag("Attack"))
                    _isAttacking = false;
                break;
            }
            if (d > MaxAttackRange() * LEASH) {
                _state = State::Chase;
                _isAttacking = false;
                break;
            }
            if (_attackTimer <= 0.0f) {
                if (d <= NextAttackRange()) {
                    StopMoving();
                    FaceHero(hero);
                    PerformAttack();
                    _attackTimer = std::max(1.0f / attackSpeed, MIN_ATTACK_INTERVAL);
                } else {
                    MoveTowardHero(hero, dt);
                }
            } else if (d <= NextAttackRange()) {
                StopMoving();
                FaceHero(hero);
            } else {
                MoveTowardHero(hero, dt);
            }
            break;
        case State::Spawning:
        case State::Dead: break;
    }
}

void EnemyAI::MoveTowardHero(Vec3 heroPosition, float dt) {
    FaceHero(heroPosition);
    if (_agent && _agent->IsActiveAndEnabled() && _agent->IsOnNavMesh()) {
        _agent->isStopped = false;
        _agent->SetDestination(heroPosition);
    } else {
        Vec3 step = Normalized(heroPosition - Owner().Position());
        step.y = 0.0f;
        Owner().SetPosition(Owner().Position() + step * (moveSpeed * dt));
        FaceHero(heroPosition);
    }
    SetSpeedParameter(1.0f);
}

void EnemyAI::StopMoving() {
    if (_agent && _agent->IsActiveAndEnabled()) _agent->ResetPath();
    SetSpeedParameter(0.0f);
}

void EnemyAI::FaceHero(Vec3 heroPosition) {
    const Vec3 toward = Flat(heroPosition - Owner().Position());
    if (SquaredLength(toward) > 0.001f) Owner().SetRotation(LookRotation(Normalized(toward)));
}

void EnemyAI::SetSpeedParameter(float value) {
    if (_anim) _anim->SetFloat("Speed", value);
}

void EnemyAI::PerformAttack() {
    if (_player) FaceHero(_player->Position());
    if (bossAttacks.empty()) {
        if (_anim) _anim->SetTrigger("Attack");
        _isAttacking = true;
        return;
    }
    _isAttacking = true;
    const int index = (_lastBossAttackIndex + 1) % static_cast<int>(bossAttacks.size());
    _lastBossAttackIndex = index;
    _currentAttackIndex = index;
    if (!_anim) return;
    for (const BossAttackConfig& row : bossAttacks)
        if (!row.triggerName.empty()) _anim->ResetTrigger(row.triggerName);
    const std::string& trigger = bossAttacks[static_cast<size_t>(index)].triggerName;
    if (!trigger.empty()) {
        _anim->SetTrigger(trigger);
        return;
    }
    if (!_warnedBlankTrigger) {
        _warnedBlankTrigger = true;
        log::Warning(
            "[EnemyAI] {}: Boss Attacks element {} has an empty Trigger Name. Falling back to the default "
            "\"Attack\" trigger so the enemy still attacks — set the name on that row.",
            Owner().name, index);
    }
    _anim->SetTrigger("Attack");
}

void EnemyAI::OnEnemyAttackHit() {
    if (!bossAttacks.empty()) {
        OnBossAttackHit(_currentAttackIndex);
        return;
    }
    Ref<PlayerController> hero = PlayerController::Instance;
    if (!hero || IsDead()) return;
    const Vec3 heroPosition = hero->Owner().Position();
    const float d = Distance(Owner().Position(), heroPosition);
    if (normalDamageTag.range == DamageRange::Ranged && !projectilePrefab.empty()) {
        if (d <= attackRange * SHOT_REACH) FireProjectile(nullptr, attack);
        return;
    }
    if (d > attackRange * MELEE_REACH || AngleToHero(Owner(), heroPosition) > DEFAULT_ANGLE) return;
    StrikeHero(*hero, attack, normalDamageTag);
}

void EnemyAI::OnBossHit() {
    OnBossAttackHit(_currentAttackIndex);
}

void EnemyAI::OnBossAttackHit(int attackIndex) {
    Ref<PlayerController> hero = PlayerController::Instance;
    if (!hero || IsDead()) return;
    const float d = Distance(Owner().Position(), hero->Owner().Position());
    LandRowHit(attackIndex, d);
}

void EnemyAI::LandRowHit(int index, float distance) {
    Ref<PlayerController> hero = PlayerController::Instance;
    const Vec3 heroPosition = hero->Owner().Position();
    const bool known = index >= 0 && std::cmp_less(index, bossAttacks.size());
    if (!known) {
        if (distance > attackRange * ROW_REACH || AngleToHero(Owner(), heroPosition) > DEFAULT_ANGLE) return;
        StrikeHero(*hero, attack, normalDamageTag);
        return;
    }
    const BossAttackConfig& row = bossAttacks[static_cast<size_t>(index)];
    const float damage = attack * row.damageMultiplier;
    PlaceEffect(row.attackVFX, Owner().Position() + Owner().Forward() * 1.5f, Owner().Rotation(), 2.0);
    if (!row.attackSFX.empty() && _audio) {
        if (auto sound = Sounds::Find(row.attackSFX)) _audio->PlayOneShot(sound, row.sfxVolume);
    }
    if (row.useProjectile && !row.projectilePrefab.empty()) {
        FireProjectile(&row, damage);
        return;
    }
    if (distance > row.GetRange(attackRange) * ROW_REACH || AngleToHero(Owner(), heroPosition) > row.GetAngle()) return;
    PlaceEffect(row.hitVFX, heroPosition + Vec3{0.0f, 1.0f, 0.0f}, NO_ROTATION, 2.0);
    if (row.knockBack) hero->ApplyKnockBack(Owner().Position(), ROW_KNOCK_BACK_DISTANCE, ROW_KNOCK_BACK_SECONDS);
    StrikeHero(*hero, damage, row.damageTag);
}

void EnemyAI::StrikeHero(PlayerController& hero, float damage, DamageTag tag) {
    hero.ReceiveDamage({.attack = damage,
                        .critChance = critChance,
                        .critDamage = critDamage,
                        .tag = tag,
                        .armorPen = armorPenetration,
                        .magicPen = magicPenetration,
                        .defIgnorePercent = defenseIgnorePercent,
                        .dealer = Ref<IPlayerDamageDealer>(this)});
    TryApplyBleedToPlayer();
    TryApplyCurseToPlayer();
}

void EnemyAI::FireProjectile(const BossAttackConfig* row, float damage) {
    Ref<PlayerController> hero = PlayerController::Instance;
    if (!hero) return;
    Vec3 from = Owner().Position() + Vec3{0.0f, SHOT_HEIGHT, 0.0f};
    std::optional<Vec3> point;
    if (row && !row->projectileSpawnPoint.empty()) {
        if (Figure* figure = Owner().Get<Figure>())
            if (auto pose = figure->PointPose(row->projectileSpawnPoint)) point = pose->position;
    }
    if (!point && projectileSpawnPoint) point = projectileSpawnPoint->Position();
    if (point) from = *point;
    ProjectileLaunch launch{.target = &hero->Owner(),
                            .attack = damage,
                            .critChance = critChance,
                            .critDamage = critDamage,
                            .tag = row ? row->damageTag : normalDamageTag,
                            .speed = row ? row->projectileSpeed : projectileSpeed,
                            .hitVFX = row ? row->projectileHitVFX : projectileHitVFX,
                            .mode = row ? row->projectileMode : projectileMode,
                            .maxRange = row ? row->projectileMaxRange : projectileMaxRange,
                            .armorPen = armorPenetration,
                            .magicPen = magicPenetration,
                            .slowPercent = projectileSlowPercent,
                            .slowDuration = projectileSlowDuration,
                            .bleedSourceAttack = attack,
                            .curseSourceAttack = attack,
                            .owner = Ref<IPlayerDamageDealer>(this),
                            .defIgnorePercent = defenseIgnorePercent};
    if (onHitBleed.Enabled()) launch.bleed = onHitBleed.Clone();
    if (onHitCurse.Enabled()) launch.curse = onHitCurse.Clone();
    EnemyProjectile::Fire(row ? row->projectilePrefab : projectilePrefab, from, std::move(launch));
}

void EnemyAI::TakeDamage(float amount, bool isCrit, bool silent) {
    if (_state == State::Spawning || _state == State::Dead || BossStageManager::DamageLocked()) return;
    float dmg = amount * resistances.GetMultiplier() * GetMitigationMultiplier();
    const float absorbed = std::min(dmg, _shieldHP);
    _shieldHP -= absorbed;
    dmg -= absorbed;
    currentHP -= dmg;
    RedrawBar();

    Ref<DamagePopupConfig> settings = DamagePopupConfig::Instance;
    std::optional<Color> pending;
    if (settings) pending = settings->ConsumeColorOverride();
    const Vec3 at = Owner().Position();
    if (absorbed > 0.0f && settings) {
        const std::string& format =
            settings->shieldAbsorbFormat.empty() ? std::string("({0})") : settings->shieldAbsorbFormat;
        DamagePopup::Spawn(at + settings->shieldAbsorbOffset,
                           format::Fill(format, {NumberFormatter::Format(SaturateCast<int64_t>(absorbed))}),
                           settings->enemyShieldAbsorbColor, false, false);
    }
    if (dmg > 0.0f) {
        Color color = isCrit ? CRIT_WITHOUT_SETTINGS : HIT_WITHOUT_SETTINGS;
        if (settings) color = isCrit ? settings->critHitColor : settings->normalHitColor;
        if (pending) color = *pending;
        DamagePopup::Spawn(at, NumberFormatter::Format(SaturateCast<int64_t>(dmg)), color, isCrit, false);
    }
    if (currentHP <= 0.0f) {
        Die();
        return;
    }
    if (silent || IsBoss()) return;
    _isAttacking = false;
    if (_anim) _anim->SetTrigger("GetHit");
}

void EnemyAI::Die() {
    if (_state == State::Dead) return;
    _state = State::Dead;
    _isAttacking = false;
    Explode();
    OnDeath.Raise();

    if (_agent && _agent->IsActiveAndEnabled()) _agent->ResetPath();
    if (_agent) _agent->SetEnabled(false);
    for (Collider* collider : Owner().GetAllInChildren<Collider>(true)) collider->SetEnabled(false);

    Ref<PlayerController> hero = PlayerController::Instance;
    if (!IsBoss() && hero) {
        const int64_t gold =
            RoundToLong(static_cast<double>(goldReward) * (1.0 + static_cast<double>(hero->stats.goldBonusPercent)));
        const int64_t exp =
            RoundToLong(static_cast<double>(expReward) * (1.0 + static_cast<double>(hero->stats.expBonusPercent)));
        hero->AddGold(gold);
        // Gold may have raised a level and a save; the hero is asked again.
        if (hero) hero->AddExp(exp);
    }
    if (Ref<EnemySpawner> spawner = EnemySpawner::Instance) spawner->OnEnemyDied(*this);

    if (_anim) _anim->SetEnabled(false);
    SpawnDeathBurst();
    Owner().SetActive(false);
    Destroy(Owner(), REMOVE_AFTER_DEATH);
}

void EnemyAI::Explode() {
    if (!baseData || !baseData->HasDeathExplosion()) return;
    const float damage = maxHP * baseData->deathExplosionPercent;
    if (damage <= 0.0f) return;
    PlaceEffect(baseData->deathExplosionVFX, Owner().Position(), NO_ROTATION, 3.0);
    Ref<PlayerController> hero = PlayerController::Instance;
    if (!hero || hero->IsDead()) return;
    if (Distance(hero->Owner().Position(), Owner().Position()) > std::max(baseData->deathExplosionRadius, 0.1f)) return;
    hero->ReceiveDamage({.attack = damage,
                         .critChance = 0.0f,
                         .critDamage = 1.0f,
                         .tag = baseData->deathExplosionTag,
                         .dealer = Ref<IPlayerDamageDealer>(this)});
}

void EnemyAI::SpawnDeathBurst() {
    const Vec3 at = Owner().Position() + Vec3{0.0f, 0.8f, 0.0f};
    Object* burst = nullptr;
    if (!deathParticlePrefab.empty() && Effects::Find(deathParticlePrefab)) {
        burst = Effects::Spawn(deathParticlePrefab, at);
    } else {
        burst = &Effects::Spawn(BuiltInBurst(), "Death burst", at);
    }
    if (burst) Destroy(*burst, 3.0);
}

void EnemyAI::OnDeathAnimEnd() {
    Owner().SetActive(false);
    Destroy(Owner(), REMOVE_AFTER_DEATH);
}

bool EnemyAI::OnMessage(std::string_view name, const MessageArgument& argument) {
    if (name == "OnEnemyAttackHit") {
        OnEnemyAttackHit();
    } else if (name == "OnBossHit") {
        OnBossHit();
    } else if (name == "OnBossAttackHit") {
        const int* index = std::get_if<int>(&argument);
        OnBossAttackHit(index ? *index : _currentAttackIndex);
    } else if (name == "OnDeathAnimEnd") {
        OnDeathAnimEnd();
    } else {
        return false;
    }
    return true;
}

} // namespace ostras
