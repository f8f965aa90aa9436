#pragma once

#include <string>

#include "game/skills/sword/SwordSkill.h"

/// The sword's first skill: the hero dashes through the enemies ahead, toward the nearest, and cuts each one it
/// passes once. Its own routine moves the hero, deals the blows and ends the cast, so the clip only shows the slash;
/// enemies killed on the way can give back part of its cooldown through the passive tree.
namespace ostras {

class PhantomSlash : public SwordSlashSkill {
public:
    float dashDistance = 5.0f;
    float dashDuration = 0.25f;
    /// The radius of the sphere that cuts, around the hero's chest.
    float slashWidth = 2.0f;
    /// Effect name, following the hero through the dash.
    std::string dashTrailVFX;

    PhantomSlash() {
        damageMultiplier = 1.5f;
        cooldown = 6.0f;
        skillIndex = 1;
        shakeMagnitude = 0.25f;
    }

    float CombatRange() const override { return dashDistance; }
    float SkillRange() const { return dashDistance; }
    float Execute() override;
    /// Only the slash: the dash ends its own cast.
    void OnClipEvent(std::string_view moment) override;
    void SetVFX(std::string slash, std::string trail, std::string hit);
    /// Enemies killed during the current (or last) dash.
    int KillCount() const { return _killCount; }

protected:
    Object* FacingTarget() const override { return NearestStageEnemy(); }

private:
    Routine DashRoutine();
    void DetectAndDamage();
    /// The passive tree's Shadow Dash: kills during the dash give back part of what is left of the cooldown.
    void RefundOnKills();

    bool _hitSFXPlayed = false;
    bool _rageGranted = false;
    int _killCount = 0;
    HitSet _struck;
};

} // namespace ostras
