#pragma once

#include <optional>
#include <vector>

#include "base/Math.h"

/// Questions about where one can walk, asked of every navigation mesh in the world at once (each belongs to a
/// NavMeshSurface and moves with its object), and the frame step that moves the agents on them: after the
/// routines, every agent's request is handed to its mesh's crowd, the crowds move, and each agent that drives its
/// object puts it where it now stands.
namespace ostras {

class NavAgent;
class NavMeshSurface;

/// Where a walk along the mesh stopped.
struct NavMeshHit {
    /// It met the mesh's edge before its end.
    bool blocked = false;
    /// Where it stopped: at the edge, or at the end it was sent to.
    Vec3 point = ZERO;
    /// The edge's normal, along the ground and toward the walk's start; zero when it was not blocked.
    Vec3 normal = ZERO;
    /// From the start to `point`.
    float distance = 0.0f;
};

/// Where a mesh stands in the world. The mesh itself is kept in its object's space, and this takes it there.
struct NavPose {
    Vec3 position = ZERO;
    Quat rotation = NO_ROTATION;

    Vec3 ToWorld(Vec3 local) const { return position + rotation * local; }
    Vec3 ToLocal(Vec3 world) const { return glm::conjugate(rotation) * (world - position); }
    bool operator==(const NavPose&) const = default;
};

class NavMesh {
public:
    /// Within this distance a point counts as standing on the mesh, for a ray's start or an agent's place.
    static constexpr float STANDING_REACH = 0.5f;

    /// The point of any mesh nearest to `point`, when one lies within `maxDistance` of it.
    static std::optional<Vec3> FindNearest(Vec3 point, float maxDistance);
    /// Walks from `from` straight toward `to` over the mesh `from` stands on, and stops where an edge is in the
    /// way. From off every mesh it is blocked where it starts.
    static NavMeshHit Raycast(Vec3 from, Vec3 to);

private:
    friend class NavMeshSurface;
    friend class NavAgent;

    /// Joins the frame after the routines, and the engine's shutdown, once per launch.
    static void Join();
    static void Step();
    static void Reset();
    static void Add(NavMeshSurface& surface);
    static void Remove(NavMeshSurface& surface);
    static void Add(NavAgent& agent);
    static void Remove(NavAgent& agent);
    /// The enabled surfaces, in the order they were enabled.
    static const std::vector<NavMeshSurface*>& Surfaces();
    /// Stands every enabled agent that is off the meshes onto one, where it can.
    static void SeatWaiting();
};

} // namespace ostras
