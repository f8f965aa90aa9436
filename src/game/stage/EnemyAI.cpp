/*
 * Assembles an enemy's body from its kind, brings it to life and runs its frame of growing,
 * idling, chasing and attacking. Create copies the prefab's settings onto the new body; Init must
 * follow to set the scaled stats, the starting state and the bar. Update passes each frame to Grow
 * or to Think, and Think changes state by the distance to the hero. The attack timer and
 * _isAttacking pace the attacks: PerformAttack starts a clip, and the clip's events return through
 * OnMessage to land the hit. A boss's specials are asked before its own attacks once the timer has
 * run out.
 */
#include "game/stage/EnemyAI.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavAgent.h"
#include "engine/render/WorldCanvas.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/hero/PlayerController.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/EnemyRig.h"

namespace ostras {

EnemyAI::EnemyAI() {
    // Unscaled stats are taken from the kind at enabling only while the body has none of its own.
    maxHP = 0.0f;
    currentHP = 0.0f;
}

EnemyAI& EnemyAI::Create(const EnemyRef& data, Vec3 position, Object* parent) {
    const EnemyPrefab& prefab = data->prefab;
    // A kind without a name gets the string that Init later sets as the tag.
    EnemyRig rig = EnemyRig::Make(data->enemyName.empty() ? std::string(EnemyRig::ENEMY) : data->enemyName, position,
                                  EnemyRig::Shape::Of(prefab), parent);
    Object& root = rig.root;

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
    enemy.projectileSpawnPoint = rig.Muzzle(prefab.projectileSpawnPoint);
    const BossSpecialSettings& given = prefab.specials;
    // A boss with attacks listed but the switch off still gets the component; ActiveSpecials is
    // where the switch is tested before a special is tried.
    if (data->isBoss && (given.useSpecialAttacks || !given.specialAttacks.empty()))
        enemy._specials = &BossSpecialAttackSystem::AddTo(root, given);
    // The root is switched on last because OnEnable reads baseData, which has to be in place by
    // then.
    root.SetActive(true);
    return enemy;
}

// Can run again after Init, so it must not undo it: stats come from the kind only while maxHP is
// 0, and the agent is set from the values the body holds now. A living body goes back to Idle and
// to its first attack row, while a dead one stays dead.
void EnemyAI::OnEnable() {
    if (!_anim) _anim = Owner().Get<Animator>();
    if (!_agent) _agent = Owner().Get<NavAgent>();
    if (!_audio) _audio = Owner().Get<AudioSource>();
    if (!_audio) _audio = &Owner().Add<AudioSource>();
    // Crit, evasion, life steal, penetration and rewards are not filled in here; they keep their
    // defaults until Init.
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
        // Halting at 0.9 of the reach leaves the body inside it, not on its edge: a range of 1.5
        // stops it at 1.35.
        _agent->stoppingDistance = attackRange * STOPPING_SHARE;
        // FaceHero sets the rotation, so the agent must not turn the body as well.
        _agent->updateRotation = false;
    }
    // With −1 the next index works out as 0, the first row.
    _lastBossAttackIndex = -1;
    if (_state != State::Dead) _state = State::Idle;
}

// Sets the body to full hit points. Null data clears baseData and changes nothing else. The stage
// scales hit points, attack, defences, penetration and rewards, but not speeds, ranges, crit or
// evasion. Set skipSpawnAnimation before this call, since it is read here.
void EnemyAI::Init(EnemyRef data, StageMultipliers mults) {
    baseData = std::move(data);
    if (!baseData) return;
    const EnemyDataSO& kind = *baseData;
    const bool boss = kind.isBoss;
    // A kind with 100 hit points under a multiplier of 2 gets 200, or 1600 as a boss.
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
    // A kind without resistances leaves those the body already has.
    if (kind.resistances) {
        resistances = {.physicReduction = kind.resistances->physicReduction,
                       .magicReduction = kind.resistances->magicReduction,
                       .divineReduction = kind.resistances->divineReduction,
                       .godslayerReduction = kind.resistances->godslayerReduction,
                       .allReduction = kind.resistances->allReduction};
    }
    // The product is taken in double because a float holds whole numbers exactly only up to
    // 16,777,216.
    expReward = RoundToLong(static_cast<double>(kind.baseExpReward) * static_cast<double>(mults.reward));
    goldReward = RoundToLong(static_cast<double>(kind.baseGoldReward) * static_cast<double>(mults.reward));

    if (!_anim) _anim = Owner().Get<Animator>();
    if (!_agent) _agent = Owner().Get<NavAgent>();
    if (_agent) {
        _agent->speed = moveSpeed;
        // Ten times the speed as acceleration brings it to full speed in a tenth of a second.
        _agent->acceleration = moveSpeed * 10.0f;
        _agent->stoppingDistance = attackRange * STOPPING_SHARE;
    }
    if (Ref<PlayerController> hero = PlayerController::Instance) _player = &hero->Owner();
    Owner().tag = std::string(EnemyRig::ENEMY);
    // Must be read before the scale is set to zero below, since Grow multiplies this value to
    // bring the body to full size.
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
        // The agent stays off while the body grows; Grow switches it on with the last step.
        if (_agent) _agent->SetEnabled(false);
    }
    // Comes after the stats because the bar is drawn from the current share of hit points.
    BuildBar();
}

// A second Init keeps the bar and only redraws it. A canvas is created only when the world has
// none.
void EnemyAI::BuildBar() {
    if (!hpFill) {
        WorldCanvas* canvas = World::FindFirst<WorldCanvas>();
        if (!canvas) canvas = &WorldCanvas::Create();
        hpFill = &WorldBar::Create(*canvas, "HP bar", &Owner(), hpBarOffset, EnemyRig::BAR_SIZE, EnemyRig::BAR_COLOR);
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

// Returns what was really gained: 20 healed on a body at 95 of 100 gives 5.
float EnemyAI::Heal(float amount) {
    if (amount <= 0.0f || IsDead()) return 0.0f;
    const float before = currentHP;
    currentHP = std::min(currentHP + amount, maxHP);
    const float healed = currentHP - before;
    if (healed > 0.0f) RedrawBar();
    return healed > 0.0f ? healed : 0.0f;
}

// Also fills the hit points to the new maximum, whatever they were before.
void EnemyAI::SetMaxHP(float hp) {
    maxHP = currentHP = hp;
    RedrawBar();
}

// Update returns before Think from now on, so neither the state nor the attack timer moves. A body
// frozen while it grows still reaches full size, since Update tests the growing first.
void EnemyAI::FreezeInPlace() {
    _frozen = true;
    _isAttacking = false;
    StopMoving();
}

void EnemyAI::ApplyMitigationWindow(float reduction, float duration) {
    if (reduction <= 0.0f || duration <= 0.0f) return;
    const float multiplier = 1.0f - std::min(reduction, 0.9f);
    const double now = Time::PreciseNow();
    // A higher multiplier is a weaker window. With 0.5 running for 2 more seconds, a reduction of
    // 0.3 for 5 seconds keeps the multiplier at 0.5 but stretches it to 5 seconds. An equal or
    // stronger window replaces the running one, even with an earlier end.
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

// Must pick the same row as PerformAttack, or the body would judge its distance by one row and
// strike with another. After the last of three rows, (2 + 1) % 3 leads back to row 0.
float EnemyAI::NextAttackRange() const {
    if (bossAttacks.empty()) return attackRange;
    const size_t next = static_cast<size_t>(_lastBossAttackIndex + 1) % bossAttacks.size();
    return bossAttacks[next].GetRange(attackRange);
}

// Decides when the body enters and leaves the Attack state, while NextAttackRange decides whether
// it may strike. Between the two it stays in Attack and walks closer.
float EnemyAI::MaxAttackRange() const {
    float longest = attackRange;
    for (const BossAttackConfig& row : bossAttacks) longest = std::max(longest, row.GetRange(attackRange));
    // A special that reaches anywhere is cast from where the boss stands, so it draws nobody nearer.
    if (const BossSpecialAttackSystem* specials = ActiveSpecials()) {
        const float special = specials->GetMaxSpecialRange();
        if (special > longest && special < BossSpecialAttackSystem::ANY_RANGE) longest = special;
    }
    return longest;
}

void EnemyAI::FindSpecials() {
    // Only a boss carries them; one put beside it after it was made is found on its next frame.
    if (!_specials && IsBoss()) _specials = Owner().Get<BossSpecialAttackSystem>();
}

BossSpecialAttackSystem* EnemyAI::Specials() const {
    return _specials.Get();
}

BossSpecialAttackSystem* EnemyAI::ActiveSpecials() const {
    BossSpecialAttackSystem* specials = _specials.Get();
    return specials && specials->UseSpecialAttacks() ? specials : nullptr;
}

void EnemyAI::Update() {
    const float dt = Time::Delta();
    if (_isFadingIn) {
        Grow(dt);
        return;
    }
    if (_state == State::Dead || _frozen) return;
    FindSpecials();
    // The hero may not have existed at Init, so it is looked for each frame until found.
    if (!_player) {
        if (Ref<PlayerController> hero = PlayerController::Instance) _player = &hero->Owner();
        if (!_player) return;
    }
    Think(dt);
}

void EnemyAI::Grow(float dt) {
    _fadeInTimer += dt;
    const float t = Clamp(_fadeInTimer / FADE_IN_SECONDS, 0.0f, 1.0f);
    // Grows fast at first and slows towards the end: after 0.25 of the 0.5 seconds t is 0.5 and
    // the body already has 0.75 of its size.
    const float grown = 1.0f - (1.0f - t) * (1.0f - t);
    Owner().localScale = _originalScale * grown;
    if (t < 1.0f) return;
    Owner().localScale = _originalScale;
    _isFadingIn = false;
    _state = State::Idle;
    if (_agent) _agent->SetEnabled(true);
}

void EnemyAI::Think(float dt) {
    // Runs down in every state, so a body that reaches the hero after a long chase can attack
    // without a further wait.
    _attackTimer -= dt;
    const Vec3 hero = _player->Position();
    const float d = Distance(Owner().Position(), hero);
    switch (_state) {
        case State::Idle:
            SetSpeedParameter(0.0f);
            // With a detect range of 8 the chase starts at 8 and is given up beyond 12; the gap
            // keeps the body from switching to and fro at the edge.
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
            if (_specials && _specials->IsCasting()) {
                StopMoving();
                break;
            }
            if (_isAttacking) {
                StopMoving();
                // Nothing is decided during a blend. Once the animator has settled in a state
                // without the "Attack" tag, the clip counts as over, so the states of attack clips
                // need that tag.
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
                if (TryStartSpecial(hero, d)) {
                    // The timer goes on running during the cast, so a cast of more than a second
                    // has used up the pause when it ends.
                    _attackTimer = SPECIAL_ATTACK_PAUSE;
                } else if (_specials && _specials->SpecialAttackOnly()) {
                    StopMoving();
                    FaceHero(hero);
                } else if (d <= NextAttackRange()) {
                    StopMoving();
                    FaceHero(hero);
                    PerformAttack();
                    // attackSpeed counts attacks per second: 0.5 gives 2 seconds between them,
                    // while 2 would give 0.5 and is held to 1.5.
                    _attackTimer = std::max(1.0f / attackSpeed, MIN_ATTACK_INTERVAL);
                } else {
                    // Reached when another row or a special reaches the hero but the next row does
                    // not: with rows of 2 and 6, a hero at 4 and the row of 2 next, the body walks
                    // in and strikes on the first frame within 2.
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

bool EnemyAI::TryStartSpecial(Vec3 heroPosition, float distance) {
    BossSpecialAttackSystem* specials = ActiveSpecials();
    if (!specials || !specials->HasReadySpecial()) return false;
    const float reach = specials->GetNextSpecialRange();
    // A reach of ANY_RANGE or more skips the distance test.
    if (distance > reach && reach < BossSpecialAttackSystem::ANY_RANGE) return false;
    StopMoving();
    FaceHero(heroPosition);
    return specials->TryExecuteSpecial();
}

// Without a working agent on the nav mesh the body walks straight at the hero, around nothing. The
// height is dropped after normalising, so a hero 3 away and 4 higher gives a step of 0.6 of the
// full length.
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
    // Closer than about 0.03 on the ground there is no usable direction, so the old facing stays.
    if (SquaredLength(toward) > 0.001f) Owner().SetRotation(LookRotation(Normalized(toward)));
}

void EnemyAI::SetSpeedParameter(float value) {
    if (_anim) _anim->SetFloat("Speed", value);
}

// An "OnBossAttackHit" without a whole number lands the row last started. False tells the caller
// that the name is not one of this body's events.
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
