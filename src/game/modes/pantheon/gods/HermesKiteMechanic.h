#pragma once

#include <optional>

#include "base/Math.h"
#include "engine/scene/Ref.h"
#include "game/modes/pantheon/PantheonBossMechanic.h"
#include "rules/modes/pantheon/GodMechanics.h"

/// Hermes never lets a blade stay close: while his agent stands on the navigation mesh he takes every frame from
/// his boss brain, and either holds, facing the hero, or runs. A hero closer than `engageDistance` starts a retreat
/// that lasts until the hero is `stopDistance` away. When straight away is blocked he tries a fan of turns off it,
/// +30°, −30°, +60° and so on, keeps a direction that works for a moment so that he does not flicker between two,
/// and, when he hardly moves for a check period, starts the next search one turn further along. Without a usable
/// agent he fights like any boss.
namespace ostras {

class Animator;
class NavAgent;

class HermesKiteMechanic : public PantheonBossMechanic {
public:
    HermesKiteSettings settings;

    bool TryOverrideBehaviour(Object& player, float distance) override;

    bool IsRetreating() const { return _retreating; }
    /// Where the next fan search begins.
    int FanIndex() const { return _fanIndex; }

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void Hold(const Object& player);
    void TickStuckDetector(float dt);
    void ResetStuckDetector();
    void Retreat(const Object& player, float dt);
    /// A mesh ray of `retreatStep` along `direction` meets no edge.
    bool IsWalkable(Vec3 direction) const;
    /// The first walkable turn of `away` from the fan index on, which becomes the fan index; none without one.
    std::optional<Vec3> SearchFan(Vec3 away);
    void Drive(Vec3 direction, float speed, float dt);
    void TurnToward(Vec3 direction, float dt);
    void SetSpeed(float value);

    Ref<NavAgent> _agent;
    Ref<Animator> _anim;
    bool _retreating = false;
    Vec3 _stuckAnchor = ZERO;
    float _stuckTimer = 0.0f;
    Vec3 _escapeDirection = ZERO;
    float _escapeTimer = 0.0f;
    int _fanIndex = 0;
};

} // namespace ostras
