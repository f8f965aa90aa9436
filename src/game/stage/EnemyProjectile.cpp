/*
 * Moves one shot each frame until it lands, outlives its time, flies out of range or loses its
 * homing target; each of these endings destroys the shot's own object. Fire builds that object and
 * passes the launch to Init, which works out the launch line once. Update then steers a homing
 * shot afresh every frame but holds a straight one to that line. Both modes meet in OnHitTarget,
 * which disarms the shot before it spends the launch's numbers on the hero.
 */
#include "game/stage/EnemyProjectile.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Sounds.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/services/Services.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/OnHitAfflictions.h"

namespace ostras {
namespace {

// Launch, steering and the straight hit test share this point, so a shot is tested at the height
// it was aimed at.
Vec3 AimPoint(const Object& target) {
    return target.Position() + Vec3{0.0f, EnemyProjectile::AIM_HEIGHT, 0.0f};
}

} // namespace

EnemyProjectile& EnemyProjectile::Fire(std::string_view look, Vec3 position, ProjectileLaunch launch) {
    Object& shot = Object::Create("Enemy projectile");
    // The position must be set before Init, which reads it as the start of the launch line and of
    // the range.
    shot.localPosition = position;
    if (!look.empty() && Effects::Find(look)) Effects::Spawn(look, position, NO_ROTATION, &shot);
    auto& projectile = shot.Add<EnemyProjectile>();
    projectile.Init(std::move(launch));
    return projectile;
}

void EnemyProjectile::Init(ProjectileLaunch launch) {
    _launch = std::move(launch);
    _lifeTimer = 0.0f;
    speed = _launch.speed;
    _spawnPos = Owner().Position();
    if (!_launch.hitVFX.empty()) hitVFXPrefab = _launch.hitVFX;
    // Armed before the target is checked. A fresh shot with no target, or one standing on its
    // launch point, keeps a zero direction: a straight one then stays in place until its lifetime
    // ends, and a homing one without a target is removed on its first update.
    _armed = true;
    if (!_launch.target) return;
    Vec3 direction = Normalized(AimPoint(*_launch.target) - _spawnPos);
    if (SquaredLength(direction) <= 0.0f) return;
    // The turn is about the vertical axis, so a fanned shot keeps its upward or downward slope.
    if (std::abs(_launch.aimYawOffset) > 0.01f) direction = AngleAxis(_launch.aimYawOffset, UP) * direction;
    Owner().SetRotation(LookRotation(direction));
    _direction = direction;
}

void EnemyProjectile::Update() {
    if (!_armed) return;
    const float dt = Time::Delta();
    _lifeTimer += dt;
    // Whichever limit comes first ends a straight shot. With the default 5 seconds and a range of
    // 30, speed 10 reaches the range after 3 seconds, while speed 4 runs out of time at about 20.
    if (_lifeTimer > maxLifetime) {
        Destroy(Owner());
        return;
    }
    if (_launch.mode == ProjectileMode::Homing) {
        if (!_launch.target) {
            Destroy(Owner());
            return;
        }
        const Vec3 aim = AimPoint(*_launch.target);
        const Vec3 direction = Normalized(aim - Owner().Position());
        Owner().SetPosition(Owner().Position() + direction * (speed * dt));
        if (SquaredLength(direction) > 0.0f) Owner().SetRotation(LookRotation(direction));
        // Measured after the step. At speed 10 and 60 frames a second a step is about 0.17, well
        // within the reach of 0.5.
        if (Distance(Owner().Position(), aim) < HOMING_REACH) OnHitTarget();
        return;
    }
    Owner().SetPosition(Owner().Position() + _direction * (speed * dt));
    // Range is tested before the hero, so a shot that crosses its limit in this frame is removed
    // without hitting.
    if (Distance(Owner().Position(), _spawnPos) >= _launch.maxRange) {
        Destroy(Owner());
        return;
    }
    Ref<PlayerController> hero = PlayerController::Instance;
    if (hero && Distance(Owner().Position(), AimPoint(hero->Owner())) < STRAIGHT_REACH) OnHitTarget();
}

void EnemyProjectile::OnHitTarget() {
    // Disarmed first, so that an update arriving before the object is gone can't land the shot
    // twice.
    _armed = false;
    if (!hitVFXPrefab.empty()) {
        if (Object* burst = Effects::Spawn(hitVFXPrefab, Owner().Position())) Destroy(*burst, HIT_VFX_SECONDS);
    }
    if (Ref<PlayerController> hero = PlayerController::Instance) {
        if (!_launch.hitSound.empty())
            if (auto* ears = hero->Owner().Get<AudioSource>())
                if (auto clip = Sounds::Find(_launch.hitSound)) ears->PlayOneShot(clip);
        float factor = 1.0f;
        // The volley's state is shared through the pointer, so the first shot to land marks it for
        // the others. With an attack of 100 and a falloff of 0.5, the first hit deals 100 and each
        // later one 50; the falloff doesn't compound.
        if (ProjectileVolley* volley = _launch.volley.get()) {
            if (volley->HasConnected) {
                factor = volley->FalloffMultiplier;
            } else {
                volley->HasConnected = true;
            }
        }
        hero->ReceiveDamage({.attack = factor * _launch.attack,
                             .critChance = _launch.critChance,
                             .critDamage = _launch.critDamage,
                             .tag = _launch.tag,
                             .armorPen = _launch.armorPen,
                             .magicPen = _launch.magicPen,
                             .defIgnorePercent = _launch.defIgnorePercent,
                             .dealer = _launch.owner});
        // The blow may have ended the scene's hero; the afflictions find that out for themselves.
        if (hero && _launch.slowPercent > 0.0f && _launch.slowDuration > 0.0f)
            hero->ApplySlow(_launch.slowPercent, _launch.slowDuration);
        // The volley's falloff weakens only the direct blow; bleed and curse work from their own
        // source attacks, and the slow is passed on whole.
        if (_launch.bleed) TryBleedHero(*_launch.bleed, _launch.bleedSourceAttack);
        if (_launch.curse) {
            TryCurseHero(*_launch.curse, {.attack = _launch.curseSourceAttack,
                                          .critChance = _launch.critChance,
                                          .critDamage = _launch.critDamage,
                                          .tag = _launch.tag,
                                          .armorPen = _launch.armorPen,
                                          .magicPen = _launch.magicPen,
                                          .defIgnorePercent = _launch.defIgnorePercent});
        }
    }
    Destroy(Owner());
}

} // namespace ostras
