#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/skills/staff/StaffSkill.h"

/// The staff's third skill: a burst around the hero that hurts every enemy near it and throws each one it hits
/// straight away from the centre, stopped short of walls. The passive Crisis Nova fires the same burst, without a
/// cast, a cooldown or rage, when the hero's HP runs low (`ExecuteInstant`).
namespace ostras {

class NavAgent;

class ArcaneNova : public StaffSkill {
public:
    float aoeRadius = 5.0f;
    float knockbackDistance = 3.0f;
    float knockbackDuration = 0.3f;
    float shakePerHit = 0.4f;
    std::string novaVFX;
    std::string hitVFX;
    std::shared_ptr<const AudioClip> castSFX;

    /// How far short of a wall a throw stops.
    static constexpr float WALL_GAP = 0.3f;

    ArcaneNova();

    float CombatRange() const override { return aoeRadius; }
    /// A running cast does not hold it back.
    bool IsReady() const override { return _cooldownTimer <= 0.0f; }
    void CancelSkill() override;
    void SetVFX(std::string nova, std::string hit);

    /// The cast's burst at the hero, as its clip fires it.
    void Burst();
    /// The burst at a point, outside any cast: no trigger, cooldown, empowerment or rage.
    void ExecuteInstant(Vec3 center);
    /// Lets every enemy this skill holds in mid-throw walk again.
    void ReleaseHeldAgents();
    int HeldAgentCount() const { return static_cast<int>(_heldAgents.size()); }

protected:
    void OnCastEvent() override { Burst(); }
    void OnCastStarted() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Blast(Vec3 center, bool instant);
    Routine KnockbackEnemy(Ref<Object> enemy, Vec3 direction);

    /// The agents of enemies in mid-throw that a throw has stopped.
    std::vector<Ref<NavAgent>> _heldAgents;
};

} // namespace ostras
