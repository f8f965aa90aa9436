/*
 * On the clip's "Hit" event the hero's swing is shown and heard and one strike is made around it;
 * "End" closes the skill. Subclasses supply the clip trigger and their own numbers.
 */
#include "game/skills/scythe/ScytheSelfAoeSkill.h"

#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"

namespace ostras {

// These are starting values: a subclass constructor runs afterwards and may overwrite them.
ScytheSelfAoeSkill::ScytheSelfAoeSkill() {
    damageMultiplier = 3.0f;
    cooldown = 7.0f;
    skillIndex = 2;
    shakeMagnitude = 0.3f;
}

void ScytheSelfAoeSkill::DealBurst() {
    PlayerController* hero = ActingHero();
    if (!hero) return;
    const Object& body = hero->Owner();
    // Sound and swing come before the strike and do not depend on it, so a swing at empty ground
    // is still seen and heard.
    PlaySound(castSFX, sfxVolume);
    const Vec3 offset = castPositionOffset;
    const Vec3 swingAt =
        body.Position() + UP * CAST_HEIGHT + body.Right() * offset.x + body.Up() * offset.y + body.Forward() * offset.z;
    SpawnEffect(castVFX, swingAt, body.Rotation() * Euler(castRotationOffset), vfxLifetime);
    Strike({.centre = body.Position() + UP * HIT_HEIGHT,
            .radius = aoeRadius,
            .tag = damageTag,
            .multiplier = GetDamageMultiplier(),
            .hitEffect = hitVFX,
            .effectLifetime = vfxLifetime,
            .hitSound = hitSFX,
            .soundVolume = sfxVolume,
            .shake = shakeMagnitude});
}

void ScytheSelfAoeSkill::HandleClipEvent(std::string_view moment) {
    if (moment == "Hit") DealBurst();
    if (moment == "End") EndSkill();
}

void ScytheSelfAoeSkill::SetVFX(std::string cast, std::string hit) {
    castVFX = std::move(cast);
    hitVFX = std::move(hit);
}

} // namespace ostras
