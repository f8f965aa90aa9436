/*
 * Resolves a hit frame into damage along one of three paths. OnAttackHit takes amount, reach, cone
 * and tag from the current row, or from the body when there is none, and then fires the row's
 * projectile, fires the body's own shot, or tests a melee blow that ends in StrikePlayer and the
 * affliction rolls. Shots carry their numbers and afflictions away in a ProjectileLaunch.
 * FindPlayer supplies the object to aim at, while PlayerController::Instance supplies the stats
 * and receives the damage, so each is checked for null separately.
 */
#include <algorithm>
#include <optional>
#include <utility>

#include "base/Log.h"
#include "engine/animation/Figure.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Sounds.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/OnHitAfflictions.h"
#include "game/stage/DungeonEnemyBase.h"
#include "game/stage/EnemyProjectile.h"

/// What a dungeon body does to the hero: its blow or its shot on the clip's hit frame, with the attack row of a
/// boss, its shots, and the rolls of its bleed and curse.
namespace ostras {
namespace {

constexpr float ROW_EFFECT_AHEAD = 1.5f;
constexpr Vec3 ROW_HIT_HEIGHT{0.0f, 1.0f, 0.0f};
constexpr double ROW_EFFECT_SECONDS = 2.0;

} // namespace

void DungeonEnemyBase::OnAttackHit() {
    const std::string& name = Owner().name;
    Object* player = FindPlayer();
    if (!player) {
        log::Warning("[{}] Attack hit frame fired with no player target.", name);
        return;
    }
    const BossAttackConfig* row = CurrentAttackConfig();
    Ref<PlayerController> hero = PlayerController::Instance;
    const bool percentHit = percentMaxHpDamage > 0.0f;
    // The ordinary amount: an attack of 200 with a row multiplier of 1.5 gives 300.
    float amount = attack * (row ? row->damageMultiplier : 1.0f);
    if (percentHit) {
        // A percent hit replaces that amount, row multiplier included. With 10,000 maximum HP and
        // a share of 0.2 it is 2,000; if the hero has 1,500 HP left and must keep one, it is cut
        // to 1,499. The inner max keeps the amount from going negative when less than 1 HP is
        // left.
        amount = hero ? hero->stats.maxHP * percentMaxHpDamage : 0.0f;
        if (hero && percentMaxHpDamageLeavesOneHp)
            amount = std::min(amount, std::max(hero->stats.currentHP - 1.0f, 0.0f));
    }
    const float reach = row ? row->GetRange(attackRange) : attackRange;
    const float cone = row ? row->GetAngle() : DEFAULT_CONE;
    const DamageTag tag = row ? row->damageTag : damageTag;

    // The row's effect and sound come before any test of reach, so a swing that misses is still
    // seen and heard.
    if (row) {
        PlaceEffect(row->attackVFX, Owner().Position() + Owner().Forward() * ROW_EFFECT_AHEAD, Owner().Rotation(),
                    ROW_EFFECT_SECONDS);
        if (!row->attackSFX.empty() && _audio)
            if (auto sound = Sounds::Find(row->attackSFX)) _audio->PlayOneShot(sound, row->sfxVolume);
        // A row with a projectile leaves here whatever its tag says, without the distance and cone
        // tests below.
        if (row->useProjectile && !row->projectilePrefab.empty()) {
            FireRowProjectile(*row, amount);
            return;
        }
    }

    const Vec3 toPlayer = player->Position() - Owner().Position();
    const float distance = Length(toPlayer);
    if (!tag.IsMelee()) {
        // The ranged path shoots the body's own shot with its own attack, whatever the row says.
        if (projectilePrefab.empty()) {
            log::Warning("[{}] damageTag is Ranged but projectilePrefab is not assigned — nothing will be fired.",
                         name);
            return;
        }
        // Measured on the hit frame rather than when the swing began, so a hero who has moved out
        // of reach in between is not shot at.
        const float limit = attackRange * RANGED_REACH;
        if (distance > limit) {
            log::Info("[{0}] Held fire: player {1:.1f}m away, limit {2:.1f}m (attackRange {3} x 1.5).", name, distance,
                      limit, attackRange);
            return;
        }
        FireProjectile(0.0f, 1.0f, nullptr);
        return;
    }

    // This only warns; the melee blow still goes on.
    if (!projectilePrefab.empty())
        log::Warning(
            "[{}] projectilePrefab is assigned but damageTag.range is {}, so the melee path runs and no "
            "projectile is fired. Set damageTag to a Ranged variant (RangedPhysic / RangedMagic).",
            name, damageTag.RangeName());
    // Dungeon blows reach twice as far as they are set: the figures swing wide.
    if (distance > reach * MELEE_REACH) return;
    // The angle is taken from the forward direction to either side, so a cone of 60 covers 120 in
    // all. The direction keeps its height difference, which counts here and in the distance.
    if (Angle(Owner().Forward(), toPlayer) > cone) return;
    if (!hero) return;
    StrikePlayer(amount, tag, percentHit);
    if (row) {
        PlaceEffect(row->hitVFX, player->Position() + ROW_HIT_HEIGHT, NO_ROTATION, ROW_EFFECT_SECONDS);
        if (row->knockBack) hero->ApplyKnockBack(Owner().Position(), KNOCK_BACK_DISTANCE, KNOCK_BACK_SECONDS);
    }
    // Only a blow that passed the reach and cone tests gets here; shots take their bleed and curse
    // along in the launch instead.
    TryApplyBleedToPlayer();
    TryApplyCurseToPlayer();
}

void DungeonEnemyBase::StrikePlayer(float amount, DamageTag tag, bool percentHit) {
    Ref<PlayerController> hero = PlayerController::Instance;
    if (!hero) return;
    // The amount is already final, so it must not be multiplied again: 1,499 meant to leave 1 HP
    // of 1,500 would kill as a double-damage critical. Hence no critical chance, a multiplier of 1
    // and true damage.
    if (percentHit) {
        hero->ReceiveDamage({.attack = amount,
                             .critChance = 0.0f,
                             .critDamage = 1.0f,
                             .tag = tag,
                             .trueDamage = true,
                             .dealer = Ref<IPlayerDamageDealer>(this)});
        return;
    }
    hero->ReceiveDamage({.attack = amount,
                         .critChance = critChance,
                         .critDamage = critDamage,
                         .tag = tag,
                         .armorPen = armorPenetration,
                         .magicPen = magicPenetration,
                         .defIgnorePercent = defenseIgnorePercent,
                         .dealer = Ref<IPlayerDamageDealer>(this)});
}

// Fires at full attack straight at the hero, without the distance limit that OnAttackHit puts on
// the same shot.
void DungeonEnemyBase::SpawnProjectile() {
    FireProjectile(0.0f, 1.0f, nullptr);
}

// Fires one shot of the body's own prefab, or nothing without a prefab or a player. The offset
// turns the aim and the scale changes the damage; a lone shot passes 0, 1 and null.
void DungeonEnemyBase::FireProjectile(float aimYawOffset, float damageScale, std::shared_ptr<ProjectileVolley> volley) {
    if (projectilePrefab.empty()) return;
    Object* player = FindPlayer();
    if (!player) return;
    const Vec3 from =
        projectileSpawnPoint ? projectileSpawnPoint->Position() : Owner().Position() + Vec3{0.0f, SHOT_HEIGHT, 0.0f};
    // The scale reaches the hit and the bleed but not the curse: with an attack of 200 and a scale
    // of 0.5, the first two work from 100 and the curse from 200.
    const float scaled = attack * damageScale;
    ProjectileLaunch launch{.target = player,
                            .attack = scaled,
                            .critChance = critChance,
                            .critDamage = critDamage,
                            .tag = damageTag,
                            .speed = projectileSpeed,
                            .hitVFX = projectileHitVFX,
                            .mode = projectileMode,
                            .maxRange = projectileMaxRange,
                            .armorPen = armorPenetration,
                            .magicPen = magicPenetration,
                            .slowPercent = projectileSlowPercent,
                            .slowDuration = projectileSlowDuration,
                            .aimYawOffset = aimYawOffset,
                            .bleedSourceAttack = scaled,
                            .curseSourceAttack = attack,
                            .owner = Ref<IPlayerDamageDealer>(this),
                            .defIgnorePercent = defenseIgnorePercent,
                            .volley = std::move(volley)};
    // The shot gets its own clone, so it does not share the body's settings object in flight. A
    // disabled affliction leaves the launch's field at its default.
    if (onHitBleed.Enabled()) launch.bleed = onHitBleed.Clone();
    if (onHitCurse.Enabled()) launch.curse = onHitCurse.Clone();
    EnemyProjectile::Fire(projectilePrefab, from, std::move(launch));
}

// Mixes two sources: prefab, tag, speed, mode, range and hit effect come from the row, while
// criticals, penetration, slow and afflictions stay the body's. The amount arrives already
// multiplied, or as the percent share, from OnAttackHit.
void DungeonEnemyBase::FireRowProjectile(const BossAttackConfig& row, float amount) {
    Object* player = FindPlayer();
    if (!player) return;
    // Tries the row's named point on the figure, then the body's spawn point, then a fixed height
    // above its feet. The last always gives a value, which is why the launch can dereference it
    // unchecked.
    std::optional<Vec3> from;
    if (!row.projectileSpawnPoint.empty())
        if (Figure* figure = Owner().Get<Figure>())
            if (auto pose = figure->PointPose(row.projectileSpawnPoint)) from = pose->position;
    if (!from && projectileSpawnPoint) from = projectileSpawnPoint->Position();
    if (!from) from = Owner().Position() + Vec3{0.0f, SHOT_HEIGHT, 0.0f};
    ProjectileLaunch launch{.target = player,
                            .attack = amount,
                            .critChance = critChance,
                            .critDamage = critDamage,
                            .tag = row.damageTag,
                            .speed = row.projectileSpeed,
                            .hitVFX = row.projectileHitVFX,
                            .mode = row.projectileMode,
                            .maxRange = row.projectileMaxRange,
                            .armorPen = armorPenetration,
                            .magicPen = magicPenetration,
                            .slowPercent = projectileSlowPercent,
                            .slowDuration = projectileSlowDuration,
                            .bleedSourceAttack = amount,
                            .curseSourceAttack = attack,
                            .owner = Ref<IPlayerDamageDealer>(this),
                            .defIgnorePercent = defenseIgnorePercent};
    if (onHitBleed.Enabled()) launch.bleed = onHitBleed.Clone();
    if (onHitCurse.Enabled()) launch.curse = onHitCurse.Clone();
    EnemyProjectile::Fire(row.projectilePrefab, *from, std::move(launch));
}

// A melee bleed is rolled from the plain attack, not from the row's multiplied amount.
bool DungeonEnemyBase::TryApplyBleedToPlayer() {
    return TryBleedHero(onHitBleed, attack);
}

bool DungeonEnemyBase::TryApplyCurseToPlayer() {
    // The curse takes the body's critical, tag and penetration values as well, where the bleed
    // needs the attack alone.
    return TryCurseHero(onHitCurse, {.attack = attack,
                                     .critChance = critChance,
                                     .critDamage = critDamage,
                                     .tag = damageTag,
                                     .armorPen = armorPenetration,
                                     .magicPen = magicPenetration,
                                     .defIgnorePercent = defenseIgnorePercent});
}

void DungeonEnemyBase::PlaceEffect(std::string_view name, Vec3 at, Quat rotation, double seconds) {
    // An empty name is how a row says it has no effect. A spawned one is given a time to be
    // destroyed, so effects do not pile up over a long fight.
    if (name.empty()) return;
    if (Object* shown = Effects::Spawn(name, at, rotation)) Destroy(*shown, seconds);
}

} // namespace ostras
