/*
 * Carries a weapon skill from its start to its end and resolves the blows it deals. `BeginCast`
 * raises the cast flag, the guard's deadline and the hero's skill flag; `FinishCast` lowers all
 * three, called either by `EndSkill` or by `Update` once the deadline passes. Blows go from
 * `Strike` through `TargetsOf` to `StrikeTargets`, which filters the targets and hands each one to
 * `StrikeOne` for the roll, the damage and the side effects. The hero, camera and other references
 * come from `Bind`, which `BeginCast` and `StrikeTargets` call themselves if no hero is held yet.
 */
#include "game/skills/SkillContract.h"

#include <string>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/Effects.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/CombatCalculator.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/hero/combat/EnemyBody.h"
#include "game/hero/combat/RageSystem.h"
#include "game/hero/combat/WeaponSpecialOption.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillSystem.h"
#include "game/stage/CameraController.h"

namespace ostras {
namespace {

constexpr std::string_view ENEMY_TAG = "Enemy";

// Goes depth first, parent before children. An inactive or doomed object hides its whole subtree,
// while a tagged one is visited and its children are still searched.
template <class Visit>
void ForEachTagged(const Object& object, Visit& visit) {
    if (!object.ActiveInHierarchy() || object.IsDoomed()) return;
    if (object.tag == ENEMY_TAG) visit(object);
    for (int i = 0; i < object.ChildCount(); ++i) ForEachTagged(object.Child(i), visit);
}

uint32_t EnemyLayerMask() {
    return Layers::Mask({"Enemy"});
}

} // namespace

void WeaponSkill::OnStart() {
    Bind();
}

// May run again at any time. Without a hero it clears `_player` and leaves the other references as
// they were; a camera rig already found is kept.
void WeaponSkill::Bind() {
    PlayerController* hero = PlayerController::Instance.Get();
    if (!hero) hero = Owner().GetInParent<PlayerController>();
    _player = hero;
    if (!hero) return;
    Object& root = hero->Owner();
    _playerTransform = &root;
    _cc = root.Get<CharacterMover>();
    _audio = root.Get<AudioSource>();
    if (!_audio) _audio = Owner().GetInParent<AudioSource>();
    if (!_camCtrl) _camCtrl = World::FindFirst<CameraController>();
}

const SkillSlotData* WeaponSkill::LevelRow() const {
    const SkillSystem* system = SkillSystem::Instance.Get();
    return system ? system->GetSkill(weaponIndex, skillIndex) : nullptr;
}

float WeaponSkill::GetCooldown() const {
    const SkillSlotData* row = LevelRow();
    return row ? row->GetCooldown() : cooldown;
}

// The row holds a percentage and the fallback a plain factor, so only the row is divided: 250
// becomes 2.5.
float WeaponSkill::GetDamageMultiplier() const {
    const SkillSlotData* row = LevelRow();
    return row ? row->GetDamagePercent() / 100.0f : FallbackMultiplier();
}

// Reductions are fractions: a 10 second cooldown with 0.2 starts at 8. A staff skill reads only
// the passive tree and ignores the hero's `skillCooldownReduction`.
float WeaponSkill::CastCooldown() const {
    if (weaponIndex == static_cast<int>(WeaponType::Staff)) {
        const PassiveSkillTree* tree = PassiveSkillTree::Instance.Get();
        return GetCooldown() * (1.0f - (tree ? tree->GetArcaneFlowReduction() : 0.0f));
    }
    const PlayerController* hero = _player.Get();
    const float reduction = hero ? hero->stats.skillCooldownReduction : 0.0f;
    return GetCooldown() * (1.0f - reduction);
}

// For a sword skill this means only that no cast is running; its cooldown has to be asked of the
// hero.
bool WeaponSkill::IsReady() const {
    return !_isActive && (!KeepsOwnCooldown() || _cooldownTimer <= 0.0f);
}

void WeaponSkill::ResetCooldown() {
    _cooldownTimer = 0.0f;
    _isActive = false;
}

std::string WeaponSkill::TriggerName() const {
    return "Skill" + std::to_string(SkillIndex() + 1);
}

// All refusals come before the first change of cast state. `CanCast` is asked last, so an override
// can count on a bound hero, no running cast and a finished cooldown of its own.
bool WeaponSkill::BeginCast() {
    if (!_player) Bind();
    PlayerController* hero = _player.Get();
    if (!hero || _isActive) return false;
    if (KeepsOwnCooldown() && _cooldownTimer > 0.0f) return false;
    if (!CanCast()) return false;

    _isActive = true;
    _castDeadline = Time::PreciseNow() + maxCastSeconds;
    // The cooldown runs from the start of the cast, not from its end, so it goes on counting while
    // the clip plays.
    if (KeepsOwnCooldown()) _cooldownTimer = CastCooldown();
    hero->SetSkillActive(true);
    if (WeaponSpecialOption* option = WeaponSpecialOption::Instance.Get()) option->BeginAction();
    if (const Object* target = FacingTarget()) FaceToward(target);
    if (Animator* animator = hero->Anim()) animator->SetTrigger(TriggerName());
    return true;
}

void WeaponSkill::Update() {
    const float dt = Time::Delta();
    if (_isActive && _castDeadline > 0.0 && Time::PreciseNow() >= _castDeadline) {
        // `FinishCast` goes first, so `OnForcedEnd` finds the cast cleared and the hero free. The
        // guard does not go through the virtual `EndSkill`; a skill that cleans up there needs
        // `OnForcedEnd` as well.
        FinishCast();
        OnForcedEnd();
    }
    if (KeepsOwnCooldown() && _cooldownTimer > 0.0f) _cooldownTimer -= dt;
    Tick(dt);
}

void WeaponSkill::FinishCast() {
    _isActive = false;
    _castDeadline = 0.0;
    if (PlayerController* hero = _player.Get()) hero->SetSkillActive(false);
}

void WeaponSkill::EndSkill() {
    FinishCast();
}

// Unlike `FinishCast`, this leaves the hero's skill flag set, so the caller has to clear it. The
// cooldown already started keeps running.
void WeaponSkill::CancelSkill() {
    StopAllRoutines();
    _isActive = false;
    _castDeadline = 0.0;
}

// Searches the whole scene with no limit on distance, and counts only tagged objects that carry a
// living body of the `Stage` kind.
Object* WeaponSkill::NearestStageEnemy() const {
    if (!_playerTransform) return nullptr;
    const Vec3 here = _playerTransform->Position();
    Object* best = nullptr;
    float bestDistance = 0.0f;
    auto visit = [&](const Object& tagged) {
        const EnemyBody* body = EnemyBody::FindOn(tagged, EnemyBodyKind::Stage);
        if (!body || body->IsDead()) return;
        const float distance = Distance(here, tagged.Position());
        if (!best || distance < bestDistance) {
            best = &const_cast<Object&>(tagged);
            bestDistance = distance;
        }
    };
    for (int i = 0; i < World::RootCount(); ++i) ForEachTagged(World::Root(i), visit);
    return best;
}

Object* WeaponSkill::NearestTargetWithin(float radius) const {
    if (!_playerTransform) return nullptr;
    const Vec3 here = _playerTransform->Position();
    Object* best = nullptr;
    float bestDistance = 0.0f;
    for (const EnemyTarget& target : TargetsOf(Physics::OverlapSphere(here, radius, EnemyLayerMask()))) {
        Object* at = target.transform.Get();
        const float distance = Distance(here, at->Position());
        if (!best || distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
    }
    return best;
}

void WeaponSkill::FaceToward(const Object* target) {
    if (!target || !_playerTransform) return;
    const Vec3 flat = Flat(target->Position() - _playerTransform->Position());
    // Within 0.1 along the ground (0.1 squared is 0.01) the direction is too short to normalise
    // reliably, so the hero keeps its facing.
    if (SquaredLength(flat) <= 0.01f) return;
    _playerTransform->SetRotation(LookRotation(Normalized(flat)));
}

std::vector<EnemyTarget> WeaponSkill::TargetsOf(const std::vector<Collider*>& colliders, const HitSet* struck) {
    std::vector<EnemyTarget> targets;
    HitSet seen;
    for (const Collider* collider : colliders) {
        EnemyTarget target = EnemyTarget::FromCollider(*collider);
        if (!target.isValid || target.isDead) continue;
        const uint64_t id = target.InstanceId();
        // `struck` is only read here. `StrikeOne` adds to it, and only after damage, so an enemy
        // that was missed can be met again by a later pass of the same cast.
        if ((struck && struck->contains(id)) || !seen.insert(id).second) continue;
        targets.push_back(std::move(target));
    }
    return targets;
}

StrikeReport WeaponSkill::Strike(const SkillStrike& strike) {
    const uint32_t mask = strike.layerMask != 0 ? strike.layerMask : EnemyLayerMask();
    return StrikeTargets(TargetsOf(Physics::OverlapSphere(strike.centre, strike.radius, mask), strike.struck), strike);
}

// Works in one of two ways. Without `landedScale` each target is rolled and struck in turn. With
// it, every target is rolled first, misses are reported at once, and the rest wait until their
// number is known: three targets with one miss give `landedScale(2)`, and that factor applies to
// both blows.
StrikeReport WeaponSkill::StrikeTargets(std::vector<EnemyTarget> targets, const SkillStrike& strike) {
    StrikeReport report;
    if (!_player) Bind();
    if (!_player) return report;
    // Every target was snapshotted before the first blow: a blow may kill, cancel this skill or end the hero, and
    // what is left of the list is walked as it stood.
    bool soundDone = strike.soundPlayed && *strike.soundPlayed;
    HitSet seen;
    std::vector<std::pair<EnemyTarget, DamageResult>> rolled;
    for (EnemyTarget& target : targets) {
        if (!target.isValid || target.isDead || !target.transform) continue;
        const uint64_t id = target.InstanceId();
        // Checked again although `TargetsOf` has done so, because a skill may pass in a list it
        // built itself.
        if ((strike.struck && strike.struck->contains(id)) || !seen.insert(id).second) continue;
        if (strike.accept && !strike.accept(target)) continue;
        ++report.targets;
        if (!strike.landedScale) {
            StrikeOne(std::move(target), strike, report, soundDone);
            continue;
        }
        // Has to happen before this early roll; `StrikeOne` skips `adjust` when it is given a
        // roll, so the snapshot is not changed twice.
        if (strike.adjust) strike.adjust(target);
        const DamageResult roll = CombatCalculator::CalcPlayerToEnemy(
            _player->stats, target.defense, target.evasion, target.critResist, target.magicResist, strike.tag);
        if (roll.isMiss)
            StrikeOne(std::move(target), strike, report, soundDone, &roll);
        else
            rolled.emplace_back(std::move(target), roll);
    }
    if (strike.landedScale) {
        const float factor = strike.landedScale(static_cast<int>(rolled.size()));
        // The transform is tested again because an earlier blow in this loop may have removed the
        // object.
        for (auto& [target, roll] : rolled)
            if (target.transform) StrikeOne(std::move(target), strike, report, soundDone, &roll, factor);
    }
    if (strike.soundPlayed && soundDone) *strike.soundPlayed = true;

    const bool earned = strike.rageOnAnyTarget ? report.targets > 0 : report.damaged > 0;
    // The flag behind `rageReported` is set on the first call that earns rage, so later calls
    // sharing it add none.
    if (strike.rage && earned && !(strike.rageReported && *strike.rageReported)) {
        if (strike.rageReported) *strike.rageReported = true;
        if (RageSystem* rage = RageSystem::Instance.Get()) rage->OnSkillHit();
    }
    return report;
}

// Returns true only if damage was dealt. With `rolled` given, neither the roll nor `adjust` is
// repeated.
bool WeaponSkill::StrikeOne(EnemyTarget target, const SkillStrike& strike, StrikeReport& report, bool& soundDone,
                            const DamageResult* rolled, float factor) {
    PlayerController* hero = _player.Get();
    if (!hero) return false;
    if (strike.adjust && !rolled) strike.adjust(target);
    const PlayerStats& stats = hero->stats;
    // Read before the blow, since the effect is placed here afterwards, when the target may be
    // gone.
    const Vec3 at = target.transform->Position();

    const DamageResult roll =
        rolled ? *rolled
               : CombatCalculator::CalcPlayerToEnemy(stats, target.defense, target.evasion, target.critResist,
                                                     target.magicResist, strike.tag);
    if (roll.isMiss) {
        ++report.missed;
        if (strike.showMiss) DamagePopup::Spawn(at, "MISS", MISS_COLOR, false, false);
        if (strike.onMiss) strike.onMiss(target);
        return false;
    }

    // With a roll of 100, a multiplier of 1.5 and a factor of 1.2, the damage is 180 before
    // piercing, `scale` and the hero's outgoing multiplier, which follow in that order.
    const float multiplier = strike.multiplier * factor;
    float damage = roll.finalDamage * multiplier;
    WeaponSpecialOption* option = WeaponSpecialOption::Instance.Get();
    if (strike.divinePiercing && option && option->ActiveType() == WeaponOptionType::DivinePiercing) {
        // The second roll sets defence and magic resist to 0 but keeps evasion and crit resist. It
        // takes the same multiplier, so both amounts passed on are on one scale.
        const DamageResult bare =
            CombatCalculator::CalcPlayerToEnemy(stats, 0.0f, target.evasion, target.critResist, 0.0f, strike.tag);
        damage = option->ApplyDivinePiercingDamage(damage, target.defense, multiplier * bare.finalDamage);
    }
    if (strike.scale) damage = strike.scale(target, damage);
    damage *= stats.GetOutgoingMultiplier(strike.tag, target.InstanceId(), target.HPFraction());
    // After the multiplier is read, so that a stack added here counts from the next blow on.
    if (strike.ascension) hero->ApplyAscensionStack();

    // Must be set right before `TakeDamage`, so that the colour goes to this enemy's number.
    if (strike.popupColor)
        if (DamagePopupConfig* config = DamagePopupConfig::Instance.Get())
            config->popupColorOverride = strike.popupColor;
    target.TakeDamage(damage, roll.isCrit, strike.silent);
    ++report.damaged;
    report.totalDamage += damage;
    report.anyCrit = report.anyCrit || roll.isCrit;
    if (strike.struck) strike.struck->insert(target.InstanceId());

    // The option is fetched afresh, not reused from above, because the blow in between may have
    // ended it.
    if (strike.callOnHit && (option = WeaponSpecialOption::Instance.Get()))
        option->OnHit(target.InstanceId(), stats.attack, false, target);
    SpawnEffect(strike.hitEffect, at + Vec3{0.0f, strike.effectHeight, 0.0f}, NO_ROTATION, strike.effectLifetime);
    if (!soundDone) {
        PlaySound(strike.hitSound, strike.soundVolume);
        soundDone = true;
    }
    if (strike.shake > 0.0f) Shake(roll.isCrit ? strike.shake * strike.critShake : strike.shake);
    if (strike.lifeSteal) StealLife(damage);
    if (strike.onDamaged) strike.onDamaged(target, damage, roll.isCrit);
    return true;
}

// With `lifeSteal` at 0.05, 200 damage heals 10. The event is raised after the heal, so listeners
// receive the new health.
void WeaponSkill::StealLife(float damage) {
    PlayerController* hero = _player.Get();
    if (!hero || hero->IsDead()) return;
    const float heal = damage * hero->stats.lifeSteal;
    if (heal <= 0.0f) return;
    hero->stats.Heal(heal);
    hero->OnHealthChanged.Raise(hero->stats.currentHP, hero->stats.maxHP);
}

void WeaponSkill::PlaySound(const std::shared_ptr<const AudioClip>& clip, float volume) const {
    if (AudioSource* audio = _audio.Get(); clip && audio) audio->PlayOneShot(clip, volume);
}

// The returned object is already due for destruction, so a caller that keeps it must not count on
// it past `lifetime`.
Object* WeaponSkill::SpawnEffect(std::string_view effect, Vec3 position, Quat rotation, float lifetime,
                                 Object* parent) {
    if (effect.empty()) return nullptr;
    Object* spawned = Effects::Spawn(effect, position, rotation, parent);
    if (spawned) Destroy(*spawned, lifetime);
    return spawned;
}

void WeaponSkill::Shake(float magnitude) {
    // Looks again when no rig is held, so one that appears after `Bind` is still found.
    if (!_camCtrl) _camCtrl = World::FindFirst<CameraController>();
    if (CameraController* rig = _camCtrl.Get()) rig->Shake(magnitude);
}

// The last step is not shortened: 0.25 seconds at 0.1 a frame makes three moves and four sweeps. A
// duration of 0 moves nothing but still sweeps once. `downward` goes into y as it stands, so
// pressing toward the ground takes a negative value.
Routine WeaponSkill::DashHero(Vec3 direction, float speed, float downward, float seconds, std::function<void()> sweep) {
    float elapsed = 0.0f;
    while (elapsed < seconds) {
        const float dt = Time::Delta();
        elapsed += dt;
        if (CharacterMover* mover = _cc.Get())
            mover->Move(Vec3{speed * direction.x, downward, speed * direction.z} * dt);
        sweep();
        co_await WaitFrame();
    }
    sweep();
}

} // namespace ostras
