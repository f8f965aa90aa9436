#pragma once

#include <memory>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/skills/sword/SwordSkill.h"

/// The sword's fifth skill: a few seconds of sharper blows, as a bonus to the hero's critical chance. By default it
/// takes hold at once, without a clip or a cast; with `instantCast` off the clip's VFX event applies it. A new buff
/// replaces the one running, never adds to it, and whatever ends the buff (its time, a cancel, the weapon put away)
/// takes back exactly what it added.
namespace ostras {

class BladeFervor : public SwordSkill {
public:
    float duration = 5.0f;
    /// Added to the critical chance (a fraction) when the skill system has no level for it.
    float critChanceBonus = 0.05f;
    bool instantCast = true;
    float autoCastRange = 2.6f;
    /// Effect name, shown on the hero while the buff lasts; empty shows nothing.
    std::string buffVFX;
    Vec3 vfxPositionOffset = ZERO;
    std::shared_ptr<const AudioClip> castSFX;

    BladeFervor() {
        cooldown = 10.0f;
        skillIndex = 5;
        sfxVolume = 0.7f;
    }

    float CombatRange() const override { return autoCastRange; }
    bool IsReady() const override { return instantCast || !_isActive; }
    float Execute() override;
    /// The clip's end event (animated mode only).
    void EndSkill() override;
    void OnClipEvent(std::string_view moment) override;
    void CancelSkill() override;
    /// The buff, now: the clip's VFX event, or the cast itself in instant mode.
    void ApplyBuff();
    void SetVFX(std::string buff);

    /// The level's damage percent read as a critical-chance bonus in percent; `critChanceBonus` without a level.
    float GetCritBonus() const;
    bool BuffActive() const { return _appliedBonus > 0.0f; }
    float AppliedBonus() const { return _appliedBonus; }

protected:
    /// Putting the sword away takes the buff with it.
    void OnDisable() override { CancelSkill(); }

private:
    Routine BuffRoutine(float bonus);
    void RemoveBonus();
    void DestroyEffect();

    float _appliedBonus = 0.0f;
    RoutineHandle _buffRoutine;
    Ref<Object> _activeVFX;
};

} // namespace ostras
