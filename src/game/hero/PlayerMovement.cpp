/*
 * Drives the hero frame by frame. Update counts down the timers, ends invincibility, restores HP
 * and breaks off overdue actions, then fills one step that goes to the mover together with
 * gravity. The step comes from a single branch: a dash, a stand during an attack or skill,
 * AutoBattle, or ManualMove with the input SetMoveInput stored. Both ways of walking meet in
 * WalkAlong. Animation events come back through OnMessage, which calls the attack handlers or
 * passes the name to ForwardSkillEvent.
 */
#include <cmath>

#include "base/Log.h"
#include "base/Math.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/EnemyBody.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/skills/WeaponSkillManager.h"
#include "game/stage/CameraController.h"

// The hero's frame: creation, the per-frame step, walking by the stick and the automatic battle.
namespace ostras {
namespace {

constexpr std::string_view ENEMY = "Enemy";
constexpr std::array<std::string_view, 5> COMBAT_TRIGGERS{"Attack1", "Attack2", "Attack3", "GetHit", "Dash"};

/// Every active object tagged as an enemy, depth-first in the world's order.
template <class Visit>
void ForEachTaggedEnemy(const Object& object, Visit& visit) {
    // An inactive or doomed object hides its whole subtree from the search.
    if (!object.ActiveInHierarchy() || object.IsDoomed()) return;
    if (object.tag == ENEMY) visit(object);
    for (int i = 0; i < object.ChildCount(); ++i) ForEachTaggedEnemy(object.Child(i), visit);
}

} // namespace

void PlayerController::OnCreate() {
    Instance = this;
    Object& root = Owner();
    _cc = root.Get<CharacterMover>();
    Animator* animator = root.Get<Animator>();
    if (!animator) animator = root.GetInChildren<Animator>(true);
    _anim = animator;
    if (!_anim) log::Error("[PlayerController] The hero has no animator on its root or under it");
    _camCtrl = World::FindFirst<CameraController>();
    AudioSource* audio = root.Get<AudioSource>();
    if (!audio) audio = &root.Add<AudioSource>();
    audio->Stop();
    _audioSource = audio;
    if (respawnPoint) {
        _spawnPosition = respawnPoint->Position();
        _spawnRotation = respawnPoint->Rotation();
    } else {
        _spawnPosition = root.Position();
        _spawnRotation = root.Rotation();
    }
    // The hero walks through enemies.
    if (const int enemyLayer = Layers::Find(ENEMY); enemyLayer >= 0)
        Layers::SetCollision(root.layer, enemyLayer, false);
    stats.Init();
}

// Only the hero that still holds Instance clears it, so the late end of an old hero leaves a newer
// one registered.
void PlayerController::OnDestroy() {
    if (Instance == this) Instance.Reset();
}

Animator* PlayerController::Anim() const {
    return _anim.Get();
}

void PlayerController::Update() {
    // These states stop the whole frame, cooldowns and gravity included. _inputLocked, tested
    // further down, stops only gravity, dash and walking.
    if (IsDead() || _forceIdle || _isRespawning) return;
    const float dt = Time::Delta();
    TickTimers(dt);

    if (_isInvincible) {
        _invincibleTimer -= dt;
        if (_invincibleTimer <= 0.0f) _isInvincible = false;
    }

    // Death is tested again because TickStatus, called from TickTimers, may have ended the hero,
    // who must then not regenerate.
    if (!IsDead() && stats.currentHP < stats.maxHP) {
        const float before = stats.currentHP;
        stats.RegenHP(dt);
        if (stats.currentHP != before) OnHealthChanged.Raise(stats.currentHP, stats.maxHP);
    }

    // A deadline of 0.0 means none is set. Without this check a lost end event would leave the
    // flags on, and the hero would stay rooted in the standing branch below.
    if ((_isAttacking || _isUsingSkill) && _actionResetTime > 0.0 && Time::PreciseNow() > _actionResetTime) {
        EndActions();
        ClearAllCombatTriggers();
    }

    // A bleed tick or a status may have ended the hero this frame.
    if (_inputLocked || IsDead() || _isRespawning) return;

    CharacterMover* mover = _cc.Get();
    const bool canMove = mover && mover->IsActiveAndEnabled();
    // On the ground the fall speed is set anew each frame; otherwise gravity would add up while
    // the hero stands, and he would plunge from the first edge.
    if (canMove && mover->IsGrounded())
        _verticalVelocity = GROUND_STICK;
    else
        _verticalVelocity += GRAVITY * dt;
    const float vertical = _verticalVelocity * dt;

    Vec3 step = ZERO;
    if (_isDashing) {
        // With a dashDistance of 4 and a dashDuration of 0.2 the speed is 20, so a frame of 0.02
        // seconds moves 0.4. The frame that reaches dashDuration ends the dash without a step.
        _dashElapsed += dt;
        if (_dashElapsed >= dashDuration)
            _isDashing = false;
        else
            step = _dashDir * (dashDistance / dashDuration) * dt;
    } else if (_isAttacking || _isUsingSkill) {
        StopWalking();
    } else if (autoAttack) {
        AutoBattle(dt, step);
    } else {
        ManualMove(dt, step);
    }
    // step.y is dropped, so the vertical part comes from gravity alone, whichever branch filled
    // the step.
    if (canMove) mover->Move({step.x, vertical, step.z});
}

void PlayerController::TickTimers(float dt) {
    _dashTimer -= dt;
    _attackTimer -= dt;
    _scanTimer -= dt;
    if (_comboTimer > 0.0f) {
        _comboTimer -= dt;
        if (_comboTimer <= 0.0f) _comboStep = 0;
    }
    TickStatus(dt);
    for (float& cooldown : _skillCooldowns) cooldown = std::max(cooldown - dt, 0.0f);
}

void PlayerController::EndActions() {
    _isAttacking = false;
    _isUsingSkill = false;
    _isDashing = false;
    _actionResetTime = 0.0;
    if (_anim) _anim->SetBool("IsAttacking", false);
}

// Playback speed goes back to 1 because WalkAlong scales it, and an attack would otherwise play at
// walking pace.
void PlayerController::StopWalking() {
    if (!_anim) return;
    _anim->SetFloat("Speed", 0.0f);
    _anim->speed = 1.0f;
}

void PlayerController::FaceDirection(Vec3 direction) {
    const Vec3 flat = Flat(direction);
    // The second test catches a direction that points straight up or down: it is long enough, but
    // gives no heading to turn to.
    if (SquaredLength(direction) < 0.001f || SquaredLength(flat) <= 0.0f) return;
    Owner().SetRotation(LookRotation(flat));
}

void PlayerController::WalkAlong(Vec3 direction, float dt, Vec3& step) {
    const float slow = SlowMultiplier();
    FaceDirection(direction);
    if (_anim) {
        _anim->SetFloat("Speed", 1.0f);
        _anim->speed = stats.moveSpeed * slow / PlayerStats::BASE_MOVE_SPEED;
    }
    step = direction * stats.moveSpeed * slow * dt;
}

void PlayerController::SetMoveInput(float x, float y) {
    Vec3 input{x, 0.0f, y};
    // Turns the stick by the camera's yaw, so up means away from the camera; without a main camera
    // the axes are the world's.
    if (const Camera* camera = Camera::Main()) input = AngleAxis(YawOf(camera->Owner().Forward()), UP) * input;
    _moveInput = input;
}

// Input up to a length of 0.1 (0.01 squared) counts as rest. Above that the tilt does not matter:
// (0.3, 0.4) is divided by its length 0.5 and walks at full speed along (0.6, 0.8).
void PlayerController::ManualMove(float dt, Vec3& step) {
    const float lengthSquared = SquaredLength(_moveInput);
    if (lengthSquared <= 0.01f) {
        StopWalking();
        return;
    }
    const Vec3 flat{_moveInput.x, 0.0f, _moveInput.z};
    WalkAlong(flat / std::sqrt(lengthSquared), dt, step);
}

void PlayerController::AutoBattle(float dt, Vec3& step) {
    if (_scanTimer <= 0.0f) {
        _currentTarget = FindNearestEnemy();
        _scanTimer = scanInterval;
    }
    const Object* target = _currentTarget.Get();
    if (!target) {
        WalkAlong({0.0f, 0.0f, -1.0f}, dt, step);
        return;
    }
    const Vec3 toTarget = target->Position() - Owner().Position();
    const float dist = Length(toTarget);
    const WeaponSkillManager* skills = WeaponSkillManager::Instance.Get();
    // Walking in ends at stopRange, and a swing is tried from basicRange on. With 8 and 2 and an
    // enemy at 5, the hero casts a ready skill or else walks on until he is within 2.
    const float stopRange = skills ? skills->GetMaxCombatRange() : attackStopDistance;
    const float basicRange = skills ? skills->BasicAttackRange() : attackStopDistance;
    if (dist > stopRange) {
        WalkAlong(Flat(Normalized(toTarget)), dt, step);
        return;
    }
    StopWalking();
    FaceDirection(toTarget);
    if (_isAttacking || _isUsingSkill) return;
    if (!skills) {
        TryNormalAttack();
        return;
    }
    if (const int skill = skills->GetBestSkillForRange(dist); skill >= 0) {
        TryUseSkill(skill);
    } else if (dist <= basicRange) {
        TryNormalAttack();
    } else {
        // In reach of a skill that is not ready, out of reach of a swing: close in.
        WalkAlong(Flat(Normalized(toTarget)), dt, step);
    }
}

// An object needs the tag and a living EnemyBody to count. The strict comparison keeps the first
// one found when two are equally near.
Object* PlayerController::FindNearestEnemy() const {
    const Vec3 here = Owner().Position();
    Object* best = nullptr;
    float bestDistance = 0.0f;
    auto visit = [&](const Object& tagged) {
        EnemyBody* body = EnemyBody::FindOn(tagged);
        if (!body || body->IsDead()) return;
        const float distance = Distance(here, tagged.Position());
        if (!best || distance < bestDistance) {
            best = &const_cast<Object&>(tagged);
            bestDistance = distance;
        }
    };
    for (int i = 0; i < World::RootCount(); ++i) ForEachTaggedEnemy(World::Root(i), visit);
    return best;
}

void PlayerController::ToggleAutoAttack() {
    autoAttack = !autoAttack;
    OnAutoAttackChanged.Raise(autoAttack);
    if (autoAttack)
        if (Ref<TutorialQuestManager> tutorial = TutorialQuestManager::Instance)
            tutorial->ReportEvent(TutorialEvent::AutoToggledOn, 1);
}

// Update returns at its top from now on, so timers and cooldowns stand still until UnForceIdle.
void PlayerController::ForceIdle() {
    _forceIdle = true;
    StopWalking();
}

void PlayerController::UnForceIdle() {
    _forceIdle = false;
}

// _anim is replaced first, so that the resets below reach the new animator. The actions are ended
// here because the end events of the old animator can no longer be counted on.
void PlayerController::RebindAnimator(Animator* animator) {
    if (!animator) return;
    _anim = animator;
    StopWalking();
    EndActions();
    ClearAllCombatTriggers();
    _currentAttackStep = 0;
    _currentHitIndex = 0;
    if (_cc) _cc->SetEnabled(true);
}

void PlayerController::MarkSaveDataApplied(std::string playerId) {
    _saveDataApplied = true;
    _appliedPlayerId = std::move(playerId);
}

void PlayerController::ShiftSpawnPosition(Vec3 shift) {
    _spawnPosition += shift;
    if (respawnPoint) respawnPoint->SetPosition(respawnPoint->Position() + shift);
}

void PlayerController::ClearAllCombatTriggers() {
    for (const std::string_view trigger : COMBAT_TRIGGERS) SafeResetTrigger(trigger);
}

// An animator need not have all of COMBAT_TRIGGERS; a name it lacks is skipped.
void PlayerController::SafeResetTrigger(std::string_view name) {
    if (_anim && _anim->HasParameter(name, ParameterKind::Trigger)) _anim->ResetTrigger(name);
}

// Returns whether the name was handled. "OnSkillEnd" has to be caught before ForwardSkillEvent,
// which would read its E as a row number and refuse it.
bool PlayerController::OnMessage(std::string_view name, const MessageArgument& /*argument*/) {
    if (name == "OnAttackHitFrame")
        OnAttackHitFrame();
    else if (name == "OnAttackSlashVFX")
        OnAttackSlashVFX();
    else if (name == "OnAttackEnd")
        OnAttackEnd();
    else if (name == "OnAttackFullEnd")
        OnAttackFullEnd();
    else if (name == "OnTrailStart")
        OnTrailStart();
    else if (name == "OnTrailEnd")
        OnTrailEnd();
    else if (name == "OnSkillEnd")
        OnSkillEnd();
    else
        return ForwardSkillEvent(name);
    return true;
}

} // namespace ostras
