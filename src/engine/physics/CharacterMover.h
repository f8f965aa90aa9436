#pragma once

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Ref.h"

/// Moves a body by what its controller asks, without a physics body: an upright capsule that slides along walls,
/// stands on the ground and on what it lands on, and steps through whatever its layer does not collide with (see
/// Layers::SetCollision). A move is taken in steps of at most half its radius, so that even a long frame at a
/// sprint cannot carry it through a thin wall. It may be moved several times in one frame.
///
/// It is itself a capsule collider, found by queries like any other. Switched off, it neither moves nor is found,
/// so the body can be placed anywhere by setting its position. Triggers that it came into or left are announced
/// once per frame, after the routines, to the TriggerListener components of both objects: also a trigger it passed
/// right through, and again each time it comes back into one, even one that moved away from it in between.
namespace ostras {

/// Which sides of the capsule met something during a move.
struct CollisionFlags {
    bool sides = false;
    bool above = false;
    bool below = false;
};

class CharacterMover final : public CapsuleCollider {
public:
    /// Moves by `motion` in the world, as far as the way allows. Does nothing while switched off.
    CollisionFlags Move(Vec3 motion);
    /// Standing on the ground or on something at the end of the last move.
    bool IsGrounded() const { return _grounded; }

private:
    friend class Physics;

    void OnEnable() override;
    void OnDisable() override;
    /// Whether the other collider is one this mover meets: switched on, not its own, on a layer it collides with.
    bool Meets(const Collider& other) const;
    /// The triggers that a capsule here would be in, in order of instance id.
    void CollectTriggers(Vec3 bottom, Vec3 top, float radius, std::vector<Ref<Collider>>& into) const;

    bool _grounded = false;
    /// The triggers it was in at the last announcement, and those it met in moves since then, by instance id.
    std::vector<Ref<Collider>> _inside;
    std::vector<Ref<Collider>> _met;
};

} // namespace ostras
