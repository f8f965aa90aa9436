/*
 * Flies an effect object toward a target that may move, aiming anew in each Update. Send puts the
 * component on the spawned object, or reuses the one already there, and Init gives it target,
 * speed and arrival effect. Update then carries the orb until it arrives, times out or loses its
 * target, and all three end in Vanish, which destroys the whole object.
 */
#include "game/skills/scythe/SoulDrainProjectile.h"

#include "base/Math.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

namespace ostras {
namespace {

Vec3 AimOf(const Object& caster) {
    return caster.Position() + UP * SoulDrainProjectile::AIM_HEIGHT;
}

} // namespace

SoulDrainProjectile* SoulDrainProjectile::Send(std::string_view look, Vec3 position, Ref<Object> caster,
                                               float flightSpeed, std::string absorbVFX) {
    Object* orb = Effects::Spawn(look, position);
    if (!orb) return nullptr;
    SoulDrainProjectile* soul = orb->Get<SoulDrainProjectile>();
    if (!soul) soul = &orb->Add<SoulDrainProjectile>();
    soul->Init(caster, flightSpeed, std::move(absorbVFX));
    return soul;
}

void SoulDrainProjectile::Init(Ref<Object> caster, float flightSpeed, std::string absorbVFX) {
    _caster = caster;
    _speed = flightSpeed;
    _absorbVFXPrefab = std::move(absorbVFX);
    _lifeTimer = 0.0f;
    if (const Object* target = _caster.Get()) {
        const Vec3 toward = AimOf(*target) - Owner().Position();
        // Within a millimetre (0.001 squared is 1e-6) there is no usable direction, so the
        // rotation stays.
        if (SquaredLength(toward) > 1e-6f) Owner().SetRotation(LookRotation(toward));
    }
}

void SoulDrainProjectile::Update() {
    // Keeps an Update that still comes after Vanish from flaring again.
    if (_gone) return;
    const Object* caster = _caster.Get();
    _lifeTimer += Time::Delta();
    if (!caster || _lifeTimer > MAX_LIFE) {
        Vanish();
        return;
    }
    const Vec3 aim = AimOf(*caster);
    // At speed 10 a frame of 0.02 seconds moves the orb 0.2.
    const Vec3 at = MoveTowards(Owner().Position(), aim, _speed * Time::Delta());
    if (SquaredLength(aim - at) > 1e-6f) Owner().SetRotation(LookRotation(aim - at));
    Owner().SetPosition(at);
    if (Distance(at, aim) >= ARRIVAL_DISTANCE) return;
    if (!_absorbVFXPrefab.empty())
        if (Object* flare = Effects::Spawn(_absorbVFXPrefab, aim)) Destroy(*flare, ABSORB_LIFETIME);
    Vanish();
}

void SoulDrainProjectile::Vanish() {
    _gone = true;
    Destroy(Owner());
}

} // namespace ostras
