#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Math.h"
#include "engine/scene/Routine.h"
#include "game/skills/SkillContract.h"

/// The staff's dash: carries the hero a few metres straight back in a blink and sets off an explosion at the spot
/// it left. With the passive Gravity Rift ranked, that spot goes on pulling enemies toward its centre for as many
/// seconds as the passive gives. Its cooldown is its own, untouched by skill levels; the passives Blink Mastery and
/// Arcane Flow shorten it.
namespace ostras {

class AudioClip;

class RiftBlink : public WeaponSkill {
public:
    float dashDistance = 5.0f;
    float dashDuration = 0.2f;
    float aoeRadius = 4.0f;
    /// Units a second at the rift's rim; the pull fades toward its centre.
    float gravityPullForce = 5.0f;
    /// Enemies this close to the rift's centre, along the ground, are left where they are.
    float pullDeadZone = 0.5f;
    /// The layers searched for enemies; nothing is found until it is set.
    uint32_t enemyLayer = 0;
    std::string explosionVFX;
    std::string hitVFX;
    std::string gravityRiftVFX;
    std::shared_ptr<const AudioClip> castSFX;
    std::shared_ptr<const AudioClip> explosionSFX;

    RiftBlink();

    int SkillIndex() const override { return 0; }
    float CombatRange() const override { return aoeRadius; }
    bool IsReady() const override { return _cooldownTimer <= 0.0f; }
    /// Starts the blink; false when refused (a blink running, the cooldown, no hero).
    bool Execute();
    void SetVFX(std::string explosion, std::string hit);

    /// The explosion at the spot the hero left.
    void DoExplosion();
    Vec3 BlinkOrigin() const { return _blinkOrigin; }

private:
    Routine BlinkRoutine();
    Routine GravityRiftRoutine(Vec3 centre, float seconds);

    Vec3 _blinkOrigin = ZERO;
};

} // namespace ostras
