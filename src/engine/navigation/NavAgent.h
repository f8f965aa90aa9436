#pragma once

#include <optional>

#include "base/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// A body that finds its own way over the navigation meshes: told a destination, it plans a path round the
/// obstacles, accelerates to its speed, turns toward where it goes and keeps apart from the agents around it. It
/// drives its object's position (and turning) unless told not to; then it walks on by itself and its object goes
/// wherever the game puts it.
///
/// While it is enabled it stands on the mesh nearest to it, snapped onto it; one that is not near any mesh looks
/// for one again each frame, from where its object is. When the game moves an object whose agent drives it, the
/// agent stands where the object was put. Disabled, it is off every mesh, its object moves freely and every call
/// on it does nothing; enabled again, it stands on the mesh where its object now is.
namespace ostras {

class NavMeshSurface;

class NavAgent final : public Component {
public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    /// Degrees a second, while it turns itself.
    float angularSpeed = 120.0f;
    float radius = 0.5f;
    float height = 2.0f;
    /// Comes to a halt this far from its destination, still holding its path.
    float stoppingDistance = 0.0f;
    /// Halts (slowing at its acceleration) and holds its path until set false again.
    bool isStopped = false;
    /// Drives its object's position; off, it walks on by itself and leaves its object where the game puts it.
    bool updatePosition = true;
    /// Turns its object toward where it walks.
    bool updateRotation = true;

    /// Plans a path to the mesh point nearest `point`. False when it is off the mesh or no mesh is near `point`.
    bool SetDestination(Vec3 point);
    /// The mesh point it is heading for, while it has a path.
    std::optional<Vec3> Destination() const;
    bool HasPath() const;
    /// Forgets its path; it slows to a halt.
    void ResetPath();
    bool IsOnNavMesh() const;
    /// Puts it onto the mesh point nearest `position` (within `NavMesh::STANDING_REACH` and its own radius), and
    /// forgets its path and speed. False, changing nothing, when no mesh is near.
    bool Warp(Vec3 position);
    /// Steps it by `offset` over the mesh at once, sliding along the edges it meets.
    void Move(Vec3 offset);
    /// How far it still has to walk along its path; 0 without one.
    float RemainingDistance() const;
    Vec3 Velocity() const;
    /// Where it stands on the mesh: its object's position too while it drives it.
    Vec3 NextPosition() const;
    NavMeshSurface* Surface() const { return _surface.Get(); }

private:
    friend class NavMesh;
    friend class NavMeshSurface;

    struct Tuning {
        float speed, acceleration, radius, height;
        bool halted;
        bool operator==(const Tuning&) const = default;
    };

    void OnEnable() override;
    void OnDisable() override;

    /// A place to stand: the nearest mesh point within reach of `world`, in its surface's space.
    struct Spot {
        NavMeshSurface* surface;
        Vec3 local;
        float distance;
    };

    bool Seated() const;
    std::optional<Spot> FindSpot(Vec3 world) const;
    bool Seat(Vec3 world);
    bool SeatAt(const Spot& spot);
    void Unseat();
    void Reseat(Vec3 world);
    bool Request(Vec3 world);
    Tuning Wanted() const;
    /// Before the crowd moves: notices what the game did to its object or its mesh, and passes on its settings.
    void Sync();
    /// After the crowd moved: puts and turns its object.
    void Follow(float seconds);

    Ref<NavMeshSurface> _surface;
    int _seat = -1;
    std::optional<Vec3> _destination;
    /// How far the destination moved since the way to it was planned.
    float _drift = 0.0f;
    /// Where its mesh stood when it last stood on it.
    NavPose _pose;
    Vec3 _placed = ZERO;
    Tuning _tuned{};
};

} // namespace ostras
