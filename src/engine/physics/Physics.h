#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/Math.h"
#include "engine/physics/Layers.h"

/// The questions the game asks of the colliders in the world: what a sphere overlaps, what a sphere sweeping along
/// a line meets, and where a ray first lands. Each query looks at every collider as it stands at that moment, so it
/// sees what was moved, switched off or destroyed earlier in the same frame. Results are copies, ordered by distance
/// and then by instance id, so that the same world always gives the same answer; the colliders in them stay valid
/// for the rest of the frame.
///
/// Shapes are tested as shapes: a query that reaches a box's corner finds the box, however far away its centre is.
namespace ostras {

class Collider;
class CharacterMover;

/// Where a ray or a sweep met a collider: the point on its surface, the surface's outward normal there, and how far
/// the ray or the swept sphere's centre had travelled.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point = ZERO;
    Vec3 normal = ZERO;
    float distance = 0.0f;
};

class Physics {
public:
    /// Every collider on the masked layers that the sphere touches or holds.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = Layers::ALL,
                                                bool includeTriggers = true);
    /// Every collider that a sphere of `radius` meets as its centre moves from `origin` along `direction` for
    /// `maxDistance`. Those it overlaps at the start come first, at distance 0, with the point of theirs nearest to
    /// the origin and a normal pointing from it to the origin (against the sweep when the origin is inside).
    static std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                 uint32_t layerMask = Layers::ALL, bool includeTriggers = true);
    /// The nearest solid collider that the ray enters within `maxDistance`; triggers, and shapes the ray starts
    /// inside, are passed through.
    static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                             uint32_t layerMask = Layers::ALL);

    /// The height of the level ground that character movers stand on where no collider holds them: 0 unless set;
    /// none for a world without such ground. Queries do not see it.
    static std::optional<float> GroundLevel();
    static void SetGroundLevel(std::optional<float> level);

private:
    friend class Collider;
    friend class CharacterMover;
    friend class Layers;

    /// Joins the frame (trigger messages after the routines) and the engine's shutdown, once per launch.
    static void Join();
    static void Reset();
    static void Add(Collider& collider);
    static void Remove(Collider& collider);
    static void AddMover(CharacterMover& mover);
    static void RemoveMover(CharacterMover& mover);
    static const std::vector<Collider*>& Colliders();
    /// Tells the listeners which triggers each mover came into or left since the last time.
    static void DeliverTriggers();
};

} // namespace ostras
