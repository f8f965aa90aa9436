/*
 * Runs the hero's basic attack from the button to the damage. TryNormalAttack picks the combo step
 * and fires its animator trigger; the clip's events then come back as OnAttackSlashVFX,
 * OnAttackHitFrame and the end events, which all work on _currentAttackStep and the hit counters
 * set at the start. A hit frame goes to StrikeStaff, a blast around a target, or to StrikeCone,
 * which strikes the bodies in front of the hero. Both scale their rolls by StepMultiplier and feed
 * passives, weapon options and rage, so the order of reading and notifying those systems matters.
 */
#include <algorithm>
#include <set>

#include "base/Math.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/Effects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/frame/TessrinTrail.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/CombatCalculator.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/hero/combat/EnemyBody.h"
#include "game/hero/combat/EnemyTarget.h"
#include "game/hero/combat/RageSystem.h"
#include "game/hero/combat/WeaponSpecialOption.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillSystem.h"
#include "game/skills/WeaponSkillManager.h"
#include "game/stage/CameraController.h"

// The hero's basic attack: three steps in a combo, each resolved by its clip's hit events.
namespace ostras {
namespace {

// Indexed by _comboStep, so the number of triggers must agree with the modulo in TryNormalAttack.
constexpr std::array<std::string_view, 3> STEP_TRIGGERS{"Attack1", "Attack2", "Attack3"};
constexpr Color MISS_WITHOUT_SETTINGS{0.5f, 0.5f, 0.5f, 1.0f};
/// The staff's blast around its target, and how hard each blow of it shakes the camera.
constexpr float STAFF_BLAST_RADIUS = 1.5f;
constexpr float STAFF_SHAKE = 0.3f;

uint32_t EnemyMask() {
    return Layers::Mask({"Enemy"});
}

} // namespace

// Returns false without changing any attack state when input is locked, a skill is running, the
// interval has not elapsed or a staff has no target. On true the swing has begun, but no damage is
// dealt until the clip's hit events.
bool PlayerController::TryNormalAttack() {
    if (_inputLocked || _isUsingSkill || _attackTimer > 0.0f) return false;
    // The staff casts at someone, or not at all.
    if (const WeaponSkillManager* skills = WeaponSkillManager::Instance.Get();
        skills && skills->IsStaff() && !skills->FindStaffTarget())
        return false;
    if (Object* nearest = FindNearestEnemy()) {
        const Vec3 toNearest = Flat(nearest->Position() - Owner().Position());
        // Within about 0.1 m (0.01 squared) the flat direction is too short to turn by, so the
        // hero keeps its facing.
        if (SquaredLength(toNearest) > 0.01f) FaceDirection(toNearest);
    }
    _currentHitIndex = 0;
    _currentVFXHitIndex = 0;
    _comboTimer = comboResetTime;
    _attackTimer = stats.AttackInterval();
    // The step being played is kept apart from _comboStep, which moves on a few lines below: hit
    // events arrive later and must still read this swing's config. Steps run 0, 1, 2 and back to
    // 0.
    _currentAttackStep = _comboStep;
    ClearAllCombatTriggers();
    if (_anim) _anim->SetTrigger(STEP_TRIGGERS[static_cast<size_t>(_comboStep)]);
    _comboStep = (_comboStep + 1) % 3;
    _isAttacking = true;
    // A deadline for the swing, which EndAttack sets back to zero when the clip's end event
    // arrives.
    _actionResetTime = Time::PreciseNow() + ATTACK_DEADLINE;
    if (_anim) _anim->SetBool("IsAttacking", true);
    return true;
}

// Slashes count with their own index, apart from the damage hits, because the clip calls the two
// events separately. The staff draws its effects in StrikeStaff instead.
void PlayerController::OnAttackSlashVFX() {
    if (const WeaponSkillManager* skills = WeaponSkillManager::Instance.Get(); skills && skills->IsStaff()) return;
    const auto step = static_cast<size_t>(_currentAttackStep);
    if (step >= attackConfigs.size() || !attackConfigs[step]) return;
    SpawnSlash(*attackConfigs[step], _currentVFXHitIndex);
    ++_currentVFXHitIndex;
}

void PlayerController::SpawnSlash(const AttackStepConfig& config, int hit) {
    const std::string& effect = config.GetVFXTemplate(hit);
    if (effect.empty()) return;
    Object& hero = Owner();
    Vec3 origin = hero.Position() + hero.Forward() + UP;
    // The spawn point, when set, replaces both origin and rotation, but the position offset below
    // still runs along the hero's own axes. Without it the slash starts one unit ahead of the hero
    // and one up.
    Quat rotation = hero.Rotation();
    if (slashSpawnPoint) {
        origin = slashSpawnPoint->Position();
        rotation = slashSpawnPoint->Rotation();
    }
    const Vec3 offset = config.GetPositionOffset(hit);
    const Vec3 position = origin + hero.Right() * offset.x + hero.Up() * offset.y + hero.Forward() * offset.z;
    if (Object* slash = Effects::Spawn(effect, position, rotation * Euler(config.GetRotationOffset(hit)), &hero))
        Destroy(*slash, vfxLifetime);
}

float PlayerController::StepMultiplier() const {
    const auto step = static_cast<size_t>(_currentAttackStep);
    if (step >= attackConfigs.size() || !attackConfigs[step]) return 1.0f;
    const AttackStepConfig& config = *attackConfigs[step];
    // The basic attack's row of the weapon in hand scales the step with its level.
    float k = config.damageMultiplier;
    if (const SkillSystem* system = SkillSystem::Instance.Get()) {
        const WeaponSkillManager* skills = WeaponSkillManager::Instance.Get();
        const int weapon = skills ? skills->ActiveWeaponIndex() : 0;
        if (const SkillSlotData* row = system->GetSkill(weapon, 0); row && row->isBasicAttack)
            k = row->GetDamagePercent() / 100.0f * config.damageMultiplier;
    }
    return config.hitCount > 0 ? k / static_cast<float>(config.hitCount) : k;
}

void PlayerController::OnAttackHitFrame() {
    // Only the first hit of a swing opens an action for the weapon option; later hits of the same
    // clip belong to it.
    if (WeaponSpecialOption* option = WeaponSpecialOption::Instance.Get(); option && _currentHitIndex == 0)
        option->BeginAction();
    if (WeaponSkillManager* skills = WeaponSkillManager::Instance.Get(); skills && skills->IsStaff())
        StrikeStaff(*skills);
    else
        StrikeCone();
    // Advanced after the strike, since StrikeCone uses the index to choose this hit's angle, and
    // advanced even when nothing was struck.
    ++_currentHitIndex;
}

// The target is looked up afresh, as the one that allowed the swing may be gone by the hit frame;
// without one there is no blast, no effect and no rage.
void PlayerController::StrikeStaff(WeaponSkillManager& skills) {
    Object* aim = skills.FindStaffTarget();
    if (!aim) return;
    const Vec3 toAim = Flat(aim->Position() - Owner().Position());
    if (SquaredLength(toAim) > 0.01f) FaceDirection(toAim);
    const float k = StepMultiplier();
    float f = 1.0f;
    PassiveSkillTree* tree = PassiveSkillTree::Instance.Get();
    if (tree) {
        // Momentum is read before OnStaffBasicHit reports this cast. The bonuses multiply: 0.2,
        // 0.1 and 0.5 give 1.2 * 1.1 * 1.5 = 1.98.
        f = 1.0f + tree->GetArcaneMomentumBonus();
        tree->OnStaffBasicHit();
        if (IsOnlySingleTargetInRange(skills.BasicAttackRange())) f *= 1.0f + tree->GetFocusedBlastBonus();
        f *= 1.0f + tree->ConsumeRiftEmpowerment();
        // Applied to the aimed enemy before the loop below asks for each target's reduction.
        tree->ApplyManaFracture(aim->InstanceId());
    }
    // Copied now because the target may die in the loop, while the cast effect after it still
    // needs the place.
    const Vec3 blastAt = aim->Position();

    // Every body within the blast, once, snapshotted before the first blow.
    std::vector<EnemyTarget> targets;
    // An enemy with several colliders in the sphere appears several times in the overlap; the set
    // of ids lets it take one blow only.
    std::set<uint64_t> seen;
    for (const Collider* collider : Physics::OverlapSphere(blastAt, STAFF_BLAST_RADIUS, EnemyMask())) {
        EnemyTarget target = EnemyTarget::FromCollider(*collider);
        if (target.isValid && seen.insert(target.InstanceId()).second) targets.push_back(std::move(target));
    }
    for (const EnemyTarget& target : targets) {
        if (!target.transform) continue;
        // The reduction is a fraction of the defense: 100 with a reduction of 0.25 counts as 75 in
        // the roll.
        const float defense =
            tree ? target.defense * (1.0f - tree->GetManaFractureReduction(target.InstanceId())) : target.defense;
        const DamageResult roll = CombatCalculator::CalcPlayerToEnemy(stats, defense, target.evasion, target.critResist,
                                                                      target.magicResist, DamageTag::RangedMagic);
        if (roll.isMiss) continue;
        const float damage =
            f * k * roll.finalDamage *
            stats.GetOutgoingMultiplier(DamageTag::RangedMagic, target.InstanceId(), target.HPFraction());
        // Read before the damage, which may remove the body that the hit effect is placed on.
        const Vec3 at = target.transform->Position();
        target.TakeDamage(damage, roll.isCrit, false);
        if (Ref<EnemyBody> body = target.AI(); body && body->IsBoss()) _lastHitBoss = body;
        if (WeaponSpecialOption* option = WeaponSpecialOption::Instance.Get())
            option->OnHit(target.InstanceId(), stats.attack, true, target);
        skills.SpawnStaffHitEffect(at);
        if (CameraController* rig = CameraRig()) rig->Shake(STAFF_SHAKE);
    }
    skills.SpawnStaffCastEffect(blastAt);
    // The staff's swing earns rage for being cast, landed or not.
    if (RageSystem* rage = RageSystem::Instance.Get()) rage->OnNormalAttackHit();
}

// Strikes in two passes, first collecting and then hitting. Rage, the ascension stack and the
// swing sound follow once per hit event, however many bodies were damaged.
void PlayerController::StrikeCone() {
    const float k = StepMultiplier();
    Object& hero = Owner();
    const Vec3 here = hero.Position();
    const Vec3 forward = hero.Forward();
    const std::vector<Collider*> colliders = Physics::OverlapSphere(here, attackRadius, EnemyMask());
    const auto step = static_cast<size_t>(_currentAttackStep);
    const AttackStepConfig* config = step < attackConfigs.size() ? attackConfigs[step].get() : nullptr;
    // The angle is the full width of the cone, so 120 degrees reaches 60 to each side of the
    // hero's forward.
    const float half = (config ? config->GetAttackAngle(_currentHitIndex) : attackAngle) / 2.0f;

    auto inCone = [&](const Collider& collider) {
        return Angle(forward, Flat(collider.Owner().Position() - here)) <= half;
    };

    // The bodies in the cone, found before any is struck: a blow may kill and so change what the others see.
    std::vector<Ref<Collider>> struck;
    for (Collider* collider : colliders) {
        const EnemyBody* body = EnemyBody::FindOn(collider->Owner());
        if (body && !body->IsDead() && inCone(*collider)) struck.emplace_back(collider);
    }

    // Fixed before the first blow: if three bodies stand in the cone and two die, the third still
    // gets no lone-target bonus.
    const auto inConeCount = static_cast<int>(struck.size());
    const WeaponSkillManager* skills = WeaponSkillManager::Instance.Get();
    const bool scythe = skills && skills->IsScythe();
    bool anyDamaged = false;
    for (const Ref<Collider>& ref : struck) {
        Collider* collider = ref.Get();
        if (!collider) continue;
        EnemyBody* body = EnemyBody::FindOn(collider->Owner());
        // Checked again because an earlier blow in this loop may have killed or removed this body
        // since it was collected.
        if (!body || body->IsDead()) continue;
        // Only stage bodies bring evasion and crit resistance into the roll; for other kinds both
        // are 0.
        const bool stage = body->BodyKind() == EnemyBodyKind::Stage;
        // Health before this blow, for the outgoing multiplier below; a body with no maximum
        // counts as full, which also avoids dividing by zero.
        const float fraction = body->maxHP > 0.0f ? Clamp01(body->currentHP / body->maxHP) : 1.0f;
        const DamageResult roll =
            CombatCalculator::CalcPlayerToEnemy(stats, body->defense, stage ? body->evasionChance : 0.0f,
                                                stage ? body->critResist : 0.0f, body->magicResist, normalAttackTag);
        if (roll.isMiss) {
            const DamagePopupConfig* settings = DamagePopupConfig::Instance.Get();
            DamagePopup::Spawn(body->Owner().Position(), "MISS", settings ? settings->missColor : MISS_WITHOUT_SETTINGS,
                               false, false);
            continue;
        }

        float damage = k * roll.finalDamage;
        if (const WeaponSpecialOption* option = WeaponSpecialOption::Instance.Get();
            option && option->ActiveType() == WeaponOptionType::DivinePiercing) {
            // A second roll against zero defense and zero magic resistance gives the option an
            // unreduced figure to work from. It is scaled by k so that it compares with the damage
            // passed beside it.
            const DamageResult bare =
                CombatCalculator::CalcPlayerToEnemy(stats, 0.0f, stage ? body->evasionChance : 0.0f,
                                                    stage ? body->critResist : 0.0f, 0.0f, normalAttackTag);
            damage = option->ApplyDivinePiercingDamage(damage, body->defense, k * bare.finalDamage);
        }
        if (PassiveSkillTree* tree = PassiveSkillTree::Instance.Get()) {
            const uint64_t id = body->Owner().InstanceId();
            const bool lone = inConeCount == 1;
            // Scythe and other weapons draw on separate passives, but in the same order: momentum
            // is read before the hit is reported, so this blow uses the bonus as it stood
            // beforehand. With momentum 0.1, a lone target 0.2, assassin 0.5 and breaker 0.1,
            // damage grows by 1.1 * 1.2 * 1.5 * 1.1 = 2.178.
            if (scythe) {
                damage *= 1.0f + tree->GetReaperMomentumBonus();
                if (lone) damage *= 1.0f + tree->GetReaperFocusBonus();
                const float rend = tree->ApplySoulRend(id);
                tree->OnScytheBasicAttackHit();
                damage *= 1.0f + rend;
            } else {
                damage *= 1.0f + tree->GetBladeMomentumBonus();
                if (lone) damage *= 1.0f + tree->GetSwordFocusBonus();
                const float assassin = tree->ConsumePhantomAssassin();
                const float breaker = tree->ApplyArmorBreaker(id);
                tree->OnBasicAttackHit();
                damage *= (1.0f + assassin) * (1.0f + breaker);
            }
        }
        damage *= stats.GetOutgoingMultiplier(normalAttackTag, body->Owner().InstanceId(), fraction);

        // The Ref is taken before TakeDamage and tested after it, because the blow may destroy the
        // body and leave the raw pointer dangling. The position is copied for the same reason.
        const Ref<EnemyBody> bodyRef = body;
        const Vec3 at = body->Owner().Position();
        body->TakeDamage(damage, roll.isCrit, false);
        anyDamaged = true;
        if (stage && bodyRef && bodyRef->IsBoss()) _lastHitBoss = bodyRef;
        if (WeaponSpecialOption* option = WeaponSpecialOption::Instance.Get(); option && bodyRef)
            option->OnHit(bodyRef->Owner().InstanceId(), stats.attack, true, EnemyTarget::FromCollider(*collider));

        if (!hitVFXTemplate.empty())
            if (Object* spark = Effects::Spawn(hitVFXTemplate, at + Vec3{0.0f, 0.8f, 0.0f}))
                Destroy(*spark, vfxLifetime);
        if (CameraController* rig = CameraRig()) rig->Shake(roll.isCrit ? 2.0f * hitShakeMagnitude : hitShakeMagnitude);

        // Life steal works on the damage computed, not on the health the enemy had left: 200
        // damage at 0.05 heals 10. A dead hero is not healed.
        const float heal = damage * stats.lifeSteal;
        if (heal > 0.0f && !IsDead()) {
            stats.Heal(heal);
            OnHealthChanged.Raise(stats.currentHP, stats.maxHP);
        }
    }
    // A swing that found nobody or only missed earns no rage or stack and plays no hit sound.
    if (!anyDamaged) return;
    if (RageSystem* rage = RageSystem::Instance.Get()) rage->OnNormalAttackHit();
    ApplyAscensionStack();
    if (config && config->attackSFX && _audioSource) _audioSource->PlayOneShot(config->attackSFX, config->sfxVolume);
}

CameraController* PlayerController::CameraRig() {
    // The rig may join the scene after the hero.
    if (!_camCtrl) _camCtrl = World::FindFirst<CameraController>();
    return _camCtrl.Get();
}

// Ends the swing fully, clearing the deadline as well as the animator flag.
void PlayerController::EndAttack() {
    _isAttacking = false;
    _actionResetTime = 0.0;
    if (_anim) _anim->SetBool("IsAttacking", false);
}

// Unlike EndAttack, leaves _actionResetTime as it is.
void PlayerController::StopBasicAttack() {
    _isAttacking = false;
    if (_anim) _anim->SetBool("IsAttacking", false);
}

// Ends the swing early only with an enemy close by: with an attackStopDistance of 2, one within 4.
// Otherwise the swing lasts until OnAttackFullEnd.
void PlayerController::OnAttackEnd() {
    const Object* nearest = FindNearestEnemy();
    if (nearest && Distance(nearest->Position(), Owner().Position()) <= 2.0f * attackStopDistance) EndAttack();
}

void PlayerController::OnAttackFullEnd() {
    EndAttack();
}

void PlayerController::OnTrailStart() {
    if (weaponTrail) weaponTrail->Begin();
}

void PlayerController::OnTrailEnd() {
    // Only a running trail is ended, so an end event without a start does nothing.
    if (weaponTrail && weaponTrail->active) weaponTrail->End();
}

// Replaces steps pairwise up to the shorter list; with two configs the third step keeps its own.
// The pointers are shared, not copied, so a later SetAttackStepVFX writes into the caller's
// configs too.
void PlayerController::SetAttackConfigs(const std::vector<std::shared_ptr<AttackStepConfig>>& configs) {
    const size_t count = std::min(configs.size(), attackConfigs.size());
    for (size_t i = 0; i < count; ++i) attackConfigs[i] = configs[i];
}

// Replaces the effects and the common offsets only. Per-hit offset lists stay and still win over
// the new common ones in GetPositionOffset and GetRotationOffset. A step out of range or without a
// config is ignored.
void PlayerController::SetAttackStepVFX(int step, std::string slashTemplate, std::vector<std::string> hitTemplates,
                                        Vec3 positionOffset, Vec3 rotationOffset) {
    if (step < 0 || static_cast<size_t>(step) >= attackConfigs.size() || !attackConfigs[step]) return;
    AttackStepConfig& config = *attackConfigs[step];
    config.slashVFXTemplate = std::move(slashTemplate);
    config.hitVFXTemplates = std::move(hitTemplates);
    config.positionOffset = positionOffset;
    config.rotationOffset = rotationOffset;
}

// False for an empty range as well as for a crowd, so the focus bonus needs exactly one valid
// target.
bool PlayerController::IsOnlySingleTargetInRange(float range) const {
    int count = 0;
    for (const Collider* collider : Physics::OverlapSphere(Owner().Position(), range, EnemyMask()))
        if (EnemyTarget::FromCollider(*collider).isValid) ++count;
    return count == 1;
}

} // namespace ostras
