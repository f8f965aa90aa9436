/*
 * Splits an attack into its start and its hit: PerformAttack chooses the row and sets the
 * animator's trigger, and the damage waits for the clip's event. _currentAttackIndex carries the
 * chosen row across to events that bring no row of their own. For melee, reach and facing are
 * measured at the hit, so a hero who has moved off in time is missed. Melee ends in StrikeHero,
 * which rolls bleed and curse at once, while a shot takes the body's values along with it through
 * FireProjectile.
 */
#include <utility>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Figure.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Sounds.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/OnHitAfflictions.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/EnemyAI.h"
#include "game/stage/EnemyProjectile.h"

/// What a main-map enemy does to the hero: choosing and starting an attack, landing its blows and rows, firing its
/// shots, and rolling its bleed and curse.
namespace ostras {
namespace {

/// The angle between the body's facing and the way to the hero, on the ground; 0 when they stand on one spot.
float AngleToHero(const Object& body, Vec3 heroPosition) {
    const Vec3 toward = Flat(heroPosition - body.Position());
    // No direction has no angle, so a hero on the same spot counts as straight ahead.
    if (SquaredLength(toward) <= 0.0f) return 0.0f;
    return Angle(Flat(body.Forward()), toward);
}

} // namespace

// Works from the body's own attack, not from the damage of the row that struck.
bool EnemyAI::TryApplyBleedToPlayer() {
    return TryBleedHero(onHitBleed, attack);
}

// Passes the tag of the basic attack, even when the blow came from a row with another tag.
bool EnemyAI::TryApplyCurseToPlayer() {
    return TryCurseHero(onHitCurse, {.attack = attack,
                                     .critChance = critChance,
                                     .critDamage = critDamage,
                                     .tag = normalDamageTag,
                                     .armorPen = armorPenetration,
                                     .magicPen = magicPenetration,
                                     .defIgnorePercent = defenseIgnorePercent});
}

// Rows take turns in list order: with three, the index runs 0, 1, 2 and back to 0. _isAttacking is
// set here and keeps Think from starting another attack until the clip is over.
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
    // A trigger left unspent by an earlier attack could otherwise start that row's clip in place
    // of this one.
    for (const BossAttackConfig& row : bossAttacks)
        if (!row.triggerName.empty()) _anim->ResetTrigger(row.triggerName);
    const std::string& trigger = bossAttacks[static_cast<size_t>(index)].triggerName;
    if (!trigger.empty()) {
        _anim->SetTrigger(trigger);
        return;
    }
    // Warns once per body, since the same row comes round again and again.
    if (!_warnedBlankTrigger) {
        _warnedBlankTrigger = true;
        log::Warning(
            "[EnemyAI] {}: Boss Attacks element {} has an empty Trigger Name. Falling back to the default "
            "\"Attack\" trigger so the enemy still attacks — set the name on that row.",
            Owner().name, index);
    }
    // The row still counts although the default clip plays: that clip's hit event finds its index
    // in _currentAttackIndex and lands its damage.
    _anim->SetTrigger("Attack");
}

void EnemyAI::OnEnemyAttackHit() {
    // A body with rows may play a clip that sends the ordinary hit event, so that event lands the
    // current row.
    if (!bossAttacks.empty()) {
        OnBossAttackHit(_currentAttackIndex);
        return;
    }
    Ref<PlayerController> hero = PlayerController::Instance;
    if (!hero || IsDead()) return;
    const Vec3 heroPosition = hero->Owner().Position();
    const float d = Distance(Owner().Position(), heroPosition);
    if (normalDamageTag.range == DamageRange::Ranged && !projectilePrefab.empty()) {
        // With an attack range of 10 the shot leaves while the hero is within 15; beyond that the
        // attack comes to nothing.
        if (d <= attackRange * SHOT_REACH) FireProjectile(nullptr, attack);
        return;
    }
    // A range of 1.5 still hits at 1.8, which forgives a small step back during the clip. The
    // limit of 90 degrees to either side covers the half in front.
    if (d > attackRange * MELEE_REACH || AngleToHero(Owner(), heroPosition) > DEFAULT_ANGLE) return;
    StrikeHero(*hero, attack, normalDamageTag);
}

// The specials are looked up here as well, because the event may come before the Update that would
// find them.
void EnemyAI::OnBossHit() {
    // A special's clip shares the boss clips' hit event; while one is cast the hit is the special's.
    FindSpecials();
    if (_specials && _specials->IsCasting()) {
        _specials->OnSpecialHitEvent();
        return;
    }
    OnBossAttackHit(_currentAttackIndex);
}

// Tests for the hero and for death before LandRowHit, which uses the hero without a test of its
// own.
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
    // An index outside the list, or any index when there are no rows, lands a plain blow with the
    // body's own attack and tag.
    if (!known) {
        if (distance > attackRange * ROW_REACH || AngleToHero(Owner(), heroPosition) > DEFAULT_ANGLE) return;
        StrikeHero(*hero, attack, normalDamageTag);
        return;
    }
    const BossAttackConfig& row = bossAttacks[static_cast<size_t>(index)];
    // An attack of 20 on a row with a multiplier of 1.5 deals 30 before the hero's defences.
    const float damage = attack * row.damageMultiplier;
    // The swing's effect and sound play even when the blow misses; the hit effect waits for the
    // tests of reach and angle.
    PlaceEffect(row.attackVFX, Owner().Position() + Owner().Forward() * 1.5f, Owner().Rotation(), 2.0);
    if (!row.attackSFX.empty() && _audio) {
        if (auto sound = Sounds::Find(row.attackSFX)) _audio->PlayOneShot(sound, row.sfxVolume);
    }
    // A shot leaves without a test of reach or angle. The row needs both the switch and a prefab
    // name, otherwise it lands as melee.
    if (row.useProjectile && !row.projectilePrefab.empty()) {
        FireProjectile(&row, damage);
        return;
    }
    // A row with a reach of 4 still hits at 6.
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
    // Both rolls follow the damage and do not depend on how much of it got through.
    TryApplyBleedToPlayer();
    TryApplyCurseToPlayer();
}

// The shot starts from the first of these that exists: the row's named point on the figure, the
// body's own spawn point, or a spot 1.2 above the body's position. A null row means the basic
// attack.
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
    // The row decides tag, speed, effect, mode and range; crit, penetration and slow come from the
    // body. Bleed and curse take the plain attack, so a 1.5 row on an attack of 20 hits for 30 but
    // bleeds from 20.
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
    // The shot gets its own copy, as it lands later, apart from the body's settings.
    if (onHitBleed.Enabled()) launch.bleed = onHitBleed.Clone();
    if (onHitCurse.Enabled()) launch.curse = onHitCurse.Clone();
    EnemyProjectile::Fire(row ? row->projectilePrefab : projectilePrefab, from, std::move(launch));
}

void EnemyAI::PlaceEffect(std::string_view name, Vec3 at, Quat rotation, double seconds) {
    if (name.empty()) return;
    // Removal is scheduled only when an effect was really spawned.
    if (Object* shown = Effects::Spawn(name, at, rotation)) Destroy(*shown, seconds);
}

} // namespace ostras
