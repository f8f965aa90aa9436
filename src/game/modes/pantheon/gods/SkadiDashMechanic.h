#pragma once

#include <optional>

#include "base/Math.h"
#include "engine/scene/Ref.h"
#include "game/modes/pantheon/PantheonBossMechanic.h"
#include "rules/modes/pantheon/GodMechanics.h"

/// Skadi will not be pinned down: a hero within `dashTriggerDistance` sends her dashing away over the navigation
/// mesh, to whichever of many directions, cut short before the mesh's edge, leaves her farthest from the hero, as
/// long as it gains her at least `minUsefulGain`. She only claims the movement: her boss brain still turns her to
/// the hero, casts and shoots while she dashes. A dash ends on the mesh; one that ends off it is brought back to
/// the nearest ground within 2 m.
namespace ostras {

class Animator;
class NavAgent;

class SkadiDashMechanic : public PantheonBossMechanic {
public:
    SkadiDashSettings settings;

    bool TryOverrideMovement(Object& player, float distance) override;

    bool IsDashing() const { return _dashing; }
    float CooldownLeft() const { return _cooldownTimer; }
    /// Where a dash from here would end, away from `hero`; none when no direction gains `minUsefulGain`.
    std::optional<Vec3> FindDashTarget(Vec3 hero) const;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void Update() override;

private:
    Routine DashRoutine(Vec3 target);
    void SettleOnMesh();

    Ref<NavAgent> _agent;
    Ref<Animator> _anim;
    float _cooldownTimer = 0.0f;
    bool _dashing = false;
};

} // namespace ostras
