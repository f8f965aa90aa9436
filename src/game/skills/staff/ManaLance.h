#pragma once

#include <memory>
#include <string>

#include "game/skills/staff/StaffSkill.h"

/// The staff's first skill: a beam that sweeps forward from the hero's chest and hurts everything along it, harder
/// when it finds a lone enemy.
namespace ostras {

class ManaLance : public StaffSkill {
public:
    float beamRange = 10.0f;
    float beamRadius = 1.5f;
    /// The factor when the beam finds exactly one enemy, evading or not.
    float singleTargetBonus = 1.5f;
    float shakePerHit = 0.4f;
    std::string beamVFX;
    std::string hitVFX;
    std::shared_ptr<const AudioClip> castSFX;

    ManaLance();

    float CombatRange() const override { return beamRange; }
    /// A running cast does not hold it back.
    bool IsReady() const override { return _cooldownTimer <= 0.0f; }
    void SetVFX(std::string beam, std::string hit);
    /// The beam, as its clip fires it.
    void FireBeam();

protected:
    void OnCastEvent() override { FireBeam(); }
    void OnCastStarted() override;
};

} // namespace ostras
