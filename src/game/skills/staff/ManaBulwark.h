#pragma once

#include <memory>
#include <string>

#include "base/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/skills/staff/StaffSkill.h"

/// The staff's sixth skill: wraps the hero in a shield worth a multiple of its attack for up to six seconds. When
/// the shield runs out or is broken it bursts and hurts every enemy near the hero. Death, a respawn and putting the
/// staff away take the shield down without a burst.
namespace ostras {

class ManaBulwark : public StaffSkill {
public:
    float duration = 6.0f;
    /// Without the skill system: the shield is this × the hero's attack, and the burst strikes with it.
    float shieldMultiplier = 1.0f;
    float burstRadius = 3.0f;
    /// Scales the burst by the share of the shield left when it ends; otherwise the burst is whole.
    bool burstUsesRemainingValue = false;
    std::string shieldVFX;
    std::string burstVFX;
    std::string hitVFX;
    /// Of the shield's effect from the hero.
    Vec3 vfxPositionOffset = ZERO;
    float burstVFXLifetime = 2.0f;
    std::shared_ptr<const AudioClip> castSFX;
    std::shared_ptr<const AudioClip> burstSFX;

    ManaBulwark();

    float CombatRange() const override { return burstRadius; }
    void CancelSkill() override;
    void SetVFX(std::string shield, std::string burst, std::string hit);
    /// The level's multiplier of the shield (× the hero's attack) and of the burst; `shieldMultiplier` without the
    /// skill system.
    float GetMultiplier() const { return GetDamageMultiplier(); }

    /// Raises the shield, as the clip's event does; a running shield is replaced without a burst.
    void RaiseShield();
    /// The burst at the hero with multiplier `mult`, scaled by `payout` where the remaining value counts.
    void Burst(float mult, float payout);
    void DestroyVFX();
    bool IsShieldUp() const { return _shieldRoutine.Running(); }
    float ShieldValue() const { return _shieldValue; }
    Object* ShieldEffect() const { return _activeVFX.Get(); }

protected:
    std::string_view CastEventWord() const override { return "VFX"; }
    float FallbackMultiplier() const override { return shieldMultiplier; }
    void OnCastEvent() override { RaiseShield(); }
    void OnDisable() override;

private:
    Routine ShieldRoutine();

    RoutineHandle _shieldRoutine;
    Ref<Object> _activeVFX;
    float _shieldValue = 0.0f;
};

} // namespace ostras
