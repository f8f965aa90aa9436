/*
 * Readies a body for play, then drives it once a frame. Update hands the frame time to Step, which
 * fades the hit light, regenerates HP and then, with the hero found, either walks through
 * ChasePlayer or stands and swings through PerformAttack. _attackTimer and _isPerformingAttack
 * carry an attack from one frame to the next: the swing only sets an animator trigger, and its hit
 * comes back later as a named message through OnMessage. Init belongs after the content settings,
 * because it reads the damage tag and the attack interval.
 */
#include "game/stage/DungeonEnemyBase.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/Lights.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/WorldCanvas.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/hero/PlayerController.h"
#include "game/stage/EnemyRig.h"
#include "rules/stage/EnemyDataSO.h"

/// A dungeon body's set-up, its frame of chasing and attacking, and its vanishing and teleporting. What it does to
/// the hero is in DungeonEnemyAttacks.cpp, what the hero does to it, to its death, in DungeonEnemyDamage.cpp, and its
/// making from content in DungeonEnemyCreate.cpp.
namespace ostras {
namespace {

// A Slerp factor per second: a frame of 0.02 s turns the body by 10 × 0.02 = 0.2, a fifth of the
// angle still left, so the turn slows as it closes.
constexpr float TURN_RATE = 10.0f;
// Compared with a squared length, so 0.01 means a distance of 0.1; nearer than that the body keeps
// its heading.
constexpr float TURN_THRESHOLD = 0.01f;

} // namespace

DungeonEnemyBase::DungeonEnemyBase() {
    // A body that was never initialised has no hit points.
    maxHP = 0.0f;
    currentHP = 0.0f;
}

// The three tag checks only log, and the body is set up all the same. Animator, agent, sound and
// bar are looked up or made only where none is set yet, so a second call refills the HP but keeps
// the parts.
void DungeonEnemyBase::Init(float hp, float atk, float def, float mres) {
    const std::string& name = Owner().name;
    if (percentMaxHpDamage > 0.0f && !damageTag.IsMelee())
        log::Error(
            "[{}] percentMaxHpDamage is set but damageTag is Ranged — percent damage only applies on the melee "
            "path. Use a melee tag.",
            name);
    if (!damageTag.IsMelee() && projectilePrefab.empty())
        log::Error(
            "[{}] damageTag is Ranged but no projectilePrefab is assigned — this enemy will never deal attack "
            "damage.",
            name);
    if (damageTag.IsMelee() && !projectilePrefab.empty())
        log::Error(
            "[{}] projectilePrefab is assigned but damageTag.range is {}. Ranged bosses must use RangedPhysic "
            "or RangedMagic, or the melee path runs and the projectile is never fired.",
            name, damageTag.RangeName());

    maxHP = currentHP = hp;
    attack = atk;
    defense = def;
    magicResist = mres;

    if (!anim) anim = Owner().GetInChildren<Animator>(true);
    if (!agent) agent = Owner().Get<NavAgent>();
    // FaceTarget turns the body, so the agent must not steer its rotation as well.
    if (agent) agent->updateRotation = false;
    if (!_audio) _audio = Owner().Get<AudioSource>();
    // The first attack waits a whole interval. An interval multiplier set after this counts only
    // from the next time the timer is refilled.
    _attackTimer = EffectiveAttackInterval();

    if (!hpFill) {
        WorldCanvas* canvas = World::FindFirst<WorldCanvas>();
        if (!canvas) canvas = &WorldCanvas::Create();
        hpFill = &WorldBar::Create(*canvas, enemyName + " HP bar", &Owner(), hpBarOffset, EnemyRig::BAR_SIZE,
                                   EnemyRig::BAR_COLOR);
    }
    RedrawBar();
}

void DungeonEnemyBase::OnDestroy() {
    if (hpFill) Destroy(hpFill->Owner());
}

void DungeonEnemyBase::RedrawBar() {
    if (hpFill) hpFill->SetFill(HPPercent());
}

float DungeonEnemyBase::HPPercent() const {
    return maxHP > 0.0f ? currentHP / maxHP : 0.0f;
}

void DungeonEnemyBase::SetLifeSteal(float value) {
    lifeSteal = Clamp(value, 0.0f, LIFE_STEAL_MAX);
}

void DungeonEnemyBase::SetCritResist(float value) {
    critResist = Clamp(value, 0.0f, CRIT_RESIST_MAX);
}

// Null puts the default reductions back.
void DungeonEnemyBase::SetResistances(const EnemyDamageResistance* value) {
    resistances = value ? *value : EnemyDamageResistance{};
}

void DungeonEnemyBase::SetResistances(const EnemyResistanceDef& value) {
    resistances = {.physicReduction = value.physicReduction,
                   .magicReduction = value.magicReduction,
                   .divineReduction = value.divineReduction,
                   .godslayerReduction = value.godslayerReduction,
                   .allReduction = value.allReduction};
}

// The floor keeps a positive interval positive: 2 s × 0.05 still leaves 0.1 s between attacks.
void DungeonEnemyBase::SetAttackIntervalMultiplier(float multiplier) {
    _attackIntervalMultiplier = std::max(multiplier, MIN_INTERVAL_MULTIPLIER);
}

// 0 is allowed and empties every hit; a negative multiplier would make TakeDamage add HP, hence
// the floor.
void DungeonEnemyBase::SetIncomingDamageMultiplier(float multiplier) {
    _incomingDamageMultiplier = std::max(multiplier, 0.0f);
}

Object* DungeonEnemyBase::FindPlayer() {
    if (!_player)
        if (Ref<PlayerController> hero = PlayerController::Instance) _player = &hero->Owner();
    return _player.Get();
}

void DungeonEnemyBase::Update() {
    Step(Time::Delta());
}

// The light and the regeneration come before the early returns, so a stationary body, a training
// dummy or a body without a hero still has both. The attack timer stands still for all three.
void DungeonEnemyBase::Step(float dt) {
    if (_isDead) return;
    // The bar stands on the world canvas, which always faces the camera.
    if (_currentLightIntensity > 0.0f) {
        // With the default intensity of 3 and fade of 5 a second, a flash is gone after 0.6 s.
        _currentLightIntensity = std::max(_currentLightIntensity - hitLightFadeSpeed * dt, 0.0f);
        if (hitLight) hitLight->intensity = _currentLightIntensity;
    }
    // A share of 0.02 on 1000 max HP gives 20 HP a second. The test for HP above 0 keeps an empty
    // body from filling up again.
    if (_hpRegenPercent > 0.0f && currentHP > 0.0f && currentHP < maxHP) {
        currentHP = std::min(maxHP, currentHP + _hpRegenPercent * maxHP * dt);
        RedrawBar();
    }
    if (isStationary) return;
    Object* player = FindPlayer();
    if (!player) return;
    // A training dummy: it takes blows and gives none.
    if (_isImmortal && attack <= 0.0f) return;

    // It also runs down during the chase and may fall below 0, so a body that arrives after a long
    // walk attacks at once.
    _attackTimer -= dt;
    const float distance = Distance(Owner().Position(), player->Position());
    if (distance > attackRange) {
        // A swing begun in range plays out even when the hero has stepped away; the body walks
        // again only once the clip is over.
        if (_isPerformingAttack) {
            if (AttackClipRuns()) return;
            _isPerformingAttack = false;
        }
        ChasePlayer();
        return;
    }
    StopMoving();
    if (_isPerformingAttack) {
        if (AttackClipRuns()) return;
        _isPerformingAttack = false;
    }
    if (_attackTimer <= 0.0f) {
        FaceTarget();
        PerformAttack();
        // Counted from the start of the swing: with an interval of 2 s and a clip of 1.5 s, the
        // next attack follows 0.5 s after the clip ends.
        _attackTimer = EffectiveAttackInterval();
    }
}

// A transition counts as running, so the blend into the attack state does not end the swing early.
// Without an animator this is false, and the next Step that gets this far clears the flag.
bool DungeonEnemyBase::AttackClipRuns() const {
    return anim && (anim->IsInTransition() || anim->CurrentStateInfo().HasTag("Attack"));
}

// Relies on the hero that FindPlayer cached earlier in the frame. Off the mesh no destination is
// set, yet the figure still turns and plays its walk.
void DungeonEnemyBase::ChasePlayer() {
    Object* player = _player.Get();
    if (!player) return;
    if (agent && agent->IsActiveAndEnabled() && agent->IsOnNavMesh()) agent->SetDestination(player->Position());
    SetSpeedParameter(1.0f);
    FaceTarget();
}

void DungeonEnemyBase::StopMoving() {
    if (agent && agent->IsActiveAndEnabled() && agent->IsOnNavMesh()) agent->ResetPath();
    SetSpeedParameter(0.0f);
}

void DungeonEnemyBase::SetSpeedParameter(float value) {
    if (anim) anim->SetFloat("Speed", value);
}

void DungeonEnemyBase::PerformAttack() {
    FaceTarget();
    _isPerformingAttack = true;
    if (anim) anim->SetTrigger("Attack");
}

void DungeonEnemyBase::FaceTarget() {
    const Object* player = _player.Get();
    if (!player) return;
    const Vec3 toward = Flat(player->Position() - Owner().Position());
    if (SquaredLength(toward) <= TURN_THRESHOLD) return;
    Owner().SetRotation(Slerp(Owner().Rotation(), LookRotation(Normalized(toward)), Time::Delta() * TURN_RATE));
}

void DungeonEnemyBase::SetVanished(bool vanished) {
    if (vanished == _isVanished) return;
    _isVanished = vanished;
    if (!_vanishCollected) {
        // The lists are gathered once, at the first vanishing, and serve every later call; a part
        // added to the body afterwards is not in them.
        _vanishCollected = true;
        for (Collider* collider : Owner().GetAllInChildren<Collider>(true)) _vanishColliders.emplace_back(collider);
        for (FigureRenderer* shown : Owner().GetAllInChildren<FigureRenderer>(true))
            _vanishRenderers.emplace_back(shown);
        for (MeshRenderer* shown : Owner().GetAllInChildren<MeshRenderer>(true)) _vanishRenderers.emplace_back(shown);
        for (ShapeRenderer* shown : Owner().GetAllInChildren<ShapeRenderer>(true)) _vanishRenderers.emplace_back(shown);
        for (BlobShadow* shown : Owner().GetAllInChildren<BlobShadow>(true)) _vanishRenderers.emplace_back(shown);
    }
    for (const Ref<Collider>& collider : _vanishColliders)
        if (collider) collider->SetEnabled(!vanished);
    for (const Ref<Component>& shown : _vanishRenderers)
        if (shown) shown->SetEnabled(!vanished);
    if (hpFill) hpFill->Owner().SetActive(!vanished);
    if (agent && agent->IsActiveAndEnabled() && agent->IsOnNavMesh()) {
        // Dropping the path means that a body coming back does not walk to an old goal; its next
        // chase sets a new one.
        agent->isStopped = vanished;
        if (vanished) agent->ResetPath();
    }
}

void DungeonEnemyBase::TeleportTo(Vec3 position) {
    if (std::optional<Vec3> snapped = NavMesh::FindNearest(position, TELEPORT_SNAP)) position = *snapped;
    // Warp moves the agent along with the body. The position is set directly only when there is no
    // active agent or the warp fails.
    if (agent && agent->IsActiveAndEnabled() && agent->Warp(position)) return;
    Owner().SetPosition(position);
}

// True tells the sender that the name was handled here; a name outside these four is left to
// EnemyBody to answer.
bool DungeonEnemyBase::OnMessage(std::string_view name, const MessageArgument& argument) {
    if (name == "OnAttackHit") {
        OnAttackHit();
    } else if (name == "OnEnemyAttackHit") {
        OnEnemyAttackHit();
    } else if (name == "SpawnProjectile") {
        SpawnProjectile();
    } else if (name == "OnDeathAnimEnd") {
        OnDeathAnimEnd();
    } else {
        return EnemyBody::OnMessage(name, argument);
    }
    return true;
}

} // namespace ostras
