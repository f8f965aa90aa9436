#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/Math.h"
#include "game/skills/SkillContract.h"

/// What the sword's six skills share beyond every skill's contract. A sword skill keeps no cooldown of its own: its
/// `Execute` hands the hero the cooldown to start (the level's, less the hero's cooldown reduction), or 0 when it
/// refused, and the hero keeps it in its slot. The sword looks only for enemies of the main map when it turns the
/// hero toward a foe.
///
/// `SwordSlashSkill` is the three that open with a slash: its effect, shown over the hero at the clip's VFX event,
/// and the hit effect and sounds their blows use. `SwordClipSlashSkill` is the two of them whose clip also deals the
/// blow and ends the cast.
namespace ostras {

class AudioClip;
struct SkillSlotData;

class SwordSkill : public WeaponSkill {
public:
    SwordSkill() {
        weaponIndex = 0;
        sfxVolume = 0.8f;
    }

    /// Starts a cast: the cooldown the hero must start, 0 when refused.
    virtual float Execute();
    /// A moment of the skill's clip as the hero hands it on: "VFX", "Hit", "SlamHit" or "End" of "OnSkillN...". A
    /// moment the skill has no use for does nothing; by default only the end is heard.
    virtual void OnClipEvent(std::string_view moment);
    bool IsActive() const { return _isActive; }

protected:
    /// The skill's row in the skill system, which its level is read from; null without one.
    const SkillSlotData* LevelEntry() const;
    /// The cooldown handed to the hero for a cast that started, else 0.
    float CooldownIf(bool started) const { return started ? CastCooldown() : 0.0f; }
};

class SwordSlashSkill : public SwordSkill, public ISkillDamageTag {
public:
    /// Effect names; empty shows nothing.
    std::string slashVFX;
    std::string hitVFX;
    /// Where the slash shows, from 1 m above the hero's feet along its right, up and forward; and its turn, in
    /// degrees, after the hero's.
    Vec3 slashPositionOffset = ZERO;
    Vec3 slashRotationOffset = ZERO;
    std::shared_ptr<const AudioClip> slashSFX;
    std::shared_ptr<const AudioClip> hitSFX;

    DamageTag GetDamageTag() const override { return damageTag; }
    /// The clip's VFX event: the slash sound and effect. Ignored while the component is disabled.
    void SpawnSlashVFX();

protected:
    /// How much further ahead than the offset the slash shows.
    virtual float SlashReach() const { return 0.0f; }
    /// A strike of the skill's blows with its hit effect and sound, from `centre` over `radius`.
    SkillStrike SlashStrike(Vec3 centre, float radius) const;
};

class SwordClipSlashSkill : public SwordSlashSkill {
public:
    /// The clip's hit event: the skill's blow. Ignored when no cast runs or the component is disabled.
    virtual void DealDamage() = 0;
    /// The clip's end event.
    void EndSkill() override;
    /// "VFX" shows the slash, "Hit" deals the blow, "End" ends the cast.
    void OnClipEvent(std::string_view moment) override;
    void SetVFX(std::string slash, std::string hit);
};

} // namespace ostras
