#pragma once

#include <memory>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/skills/sword/SwordSkill.h"

/// The sword's last skill: a storm of blades that rides with the hero for several seconds and cuts every enemy
/// near it once a tick, while the hero fights on. The cast only raises it; no new storm starts while one runs, and a
/// cancel or putting the sword away ends it at once.
namespace ostras {

class BladeTempest : public SwordSkill, public ISkillDamageTag {
public:
    float radius = 3.0f;
    float duration = 6.0f;
    float tickInterval = 1.0f;
    /// Effect names; empty shows nothing. The storm follows the hero.
    std::string stormVFX;
    std::string hitVFX;
    Vec3 vfxPositionOffset = ZERO;
    float hitVFXLifetime = 1.5f;
    std::shared_ptr<const AudioClip> castSFX;
    std::shared_ptr<const AudioClip> tickSFX;

    BladeTempest() {
        cooldown = 25.0f;
        skillIndex = 6;
        sfxVolume = 0.7f;
        shakeMagnitude = 0.2f;
    }

    float CombatRange() const override { return radius; }
    bool IsReady() const override { return !_isActive && !StormActive(); }
    DamageTag GetDamageTag() const override { return damageTag; }
    float Execute() override;
    /// The clip's end event: the cast ends, the storm goes on.
    void EndSkill() override;
    void OnClipEvent(std::string_view moment) override;
    void CancelSkill() override;
    /// The clip's VFX event: a new storm, in place of one that runs.
    void StartStorm();
    void SetVFX(std::string storm, std::string hit);

    bool StormActive() const { return _stormRoutine.Running(); }

protected:
    void OnDisable() override { CancelSkill(); }

private:
    Routine StormRoutine();
    void DealTick();
    void DestroyStorm();

    RoutineHandle _stormRoutine;
    Ref<Object> _activeVFX;
};

} // namespace ostras
