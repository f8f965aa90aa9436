#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/skills/SkillContract.h"

/// The frame the scythe's six skills share on top of every skill's: each keeps its own cooldown, cut by the hero's
/// skill cooldown reduction; it refuses to start while switched off (the weapon in hand is another); its animation
/// events act only while it is switched on and knows its hero; an end event without a running cast does nothing;
/// and switching it off (a change of weapon) cancels it, so that nothing it held or marked outlives the weapon.
namespace ostras {

class AudioClip;
class PlayerController;

class ScytheSkill : public WeaponSkill, public ISkillDamageTag {
public:
    static constexpr int SCYTHE = 2;
    /// How high above the hero's feet a cast effect shows.
    static constexpr float CAST_HEIGHT = 0.5f;
    /// How high above an enemy's feet a hit shows.
    static constexpr float HIT_HEIGHT = 0.8f;

    DamageTag GetDamageTag() const override { return damageTag; }
    /// Starts a cast; false when refused, and nothing changed.
    virtual bool Execute() { return BeginCast(); }
    /// Only a running cast ends; a late end event changes nothing.
    void EndSkill() override;
    /// One of the skill's clip events, as the hero forwards it: "VFX", "Hit" or "End". A moment the skill has no
    /// use for changes nothing.
    virtual void HandleClipEvent(std::string_view moment) = 0;

protected:
    ScytheSkill();

    bool CanCast() const override { return IsEnabled(); }
    void OnDisable() override { CancelSkill(); }

    /// The hero, for an animation event: none while switched off or without a hero.
    PlayerController* ActingHero();
    /// The cast sound, and the cast effect over the hero, turned as the hero is.
    void SpawnCastEffect(const std::string& effect, const std::shared_ptr<const AudioClip>& sound);
    /// Tells the rage gauge of a skill that struck, where the skill decides that apart from the hit pipeline.
    static void GainRage();
    /// Heals the hero by `amount`, never above max HP, and tells who listens. A dead hero is not healed.
    void HealHero(float amount);
};

} // namespace ostras
