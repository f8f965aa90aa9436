#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Math.h"
#include "game/skills/SkillContract.h"

/// What the staff's six skills share, beside the contract of every weapon skill: they keep their own cooldown,
/// shortened by the passive Arcane Flow alone (the hero's general cooldown reduction leaves the staff alone); they
/// hear their clip's events themselves; they look for enemies on `enemyLayer`, which is empty until the rig sets it;
/// and their hits take the staff's way through the shared pipeline (`StaffHit`).
namespace ostras {

class AudioClip;
class Collider;

/// How a staff hit differs from the common one: an evaded hit shows nothing, there is no divine piercing and no
/// life steal, the hit effect stands a unit above the enemy, Mana Fracture cuts the enemy's defence (which a magic
/// hit meets only where the enemy has no magic resistance), and an armed Rift Empowerment raises the first blow that
/// lands. The rage gauge hears of the call once when anything was damaged.
struct StaffHit {
    float multiplier = 1.0f;
    /// The camera's shake for each blow that lands, set rather than added; 0 shakes nothing.
    float shake = 0.0f;
    std::string hitEffect;
    float effectLifetime = 1.5f;
    /// Takes an armed Rift Empowerment.
    bool empower = true;
    bool callOnHit = true;
    bool rage = true;
};

/// The pipeline's settings for such a hit with this tag.
SkillStrike StaffStrike(DamageTag tag, const StaffHit& hit);

class StaffSkill : public WeaponSkill, public ISkillDamageTag {
public:
    /// The layers searched for enemies; nothing is found until it is set.
    uint32_t enemyLayer = 0;

    StaffSkill();

    /// Starts a cast; false when refused (a cast running, the cooldown, no hero).
    virtual bool Execute();
    DamageTag GetDamageTag() const override { return damageTag; }

protected:
    /// The skill's clip events, "OnSkillN" plus a word: the working event and the end. They reach the component
    /// enabled or not, and do nothing while it is disabled or before the hero is known.
    bool OnMessage(std::string_view name, const MessageArgument& argument) override;
    /// The word of the working event.
    virtual std::string_view CastEventWord() const { return "Hit"; }
    virtual void OnCastEvent() = 0;
    /// What the skill does once its cast has begun (a sound).
    virtual void OnCastStarted() {}
    float CastCooldown() const override;

    /// The valid enemies whose colliders on `enemyLayer` touch the sphere, each once, in the query's order.
    std::vector<EnemyTarget> TargetsWithin(Vec3 centre, float radius) const;
    /// The position of the valid enemy within `radius` of the hero nearest to it (a later one wins only when
    /// strictly nearer); without one the point `fallback` ahead of the hero.
    Vec3 NearestEnemyPoint(float radius, float fallback) const;
    /// The hit steps over these targets.
    StrikeReport StaffStrikeTargets(std::vector<EnemyTarget> targets, const StaffHit& hit);
    bool KnowsHero() const { return static_cast<bool>(_player); }
};

/// Stops a spawned effect with the routine that holds it: removed at once when the routine is stopped, or handed
/// over to its timed end by `ReleaseAfter`.
class HeldEffect {
public:
    explicit HeldEffect(Object* effect) : _effect(effect) {}
    ~HeldEffect();
    HeldEffect(const HeldEffect&) = delete;
    HeldEffect& operator=(const HeldEffect&) = delete;

    Object* Get() const { return _effect.Get(); }
    void ReleaseAfter(float seconds);

private:
    Ref<Object> _effect;
};

} // namespace ostras
