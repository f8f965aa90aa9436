#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Component.h"

/// A navigation mesh that belongs to a scene object: the ground the agents on it may walk, made by `Build` from the
/// boxes it was given (a walkable floor, obstacles standing on it). The mesh is kept in the object's own space, so
/// it follows the object wherever it is moved or turned (its scale is taken when it is built).
///
/// When the surface moves, its agents keep their place in the world and find the ground that is now under them,
/// as the looping main map needs: the ground is carried ahead while the enemies on it stay where they are. An
/// agent whose place has no ground any more leaves the mesh. With `carryAgents` they ride along instead, as on a
/// moving platform.
namespace ostras {

class NavAgent;

class NavMeshSurface final : public Component {
public:
    /// How the mesh is made, read by Build: the agents it is made for, and how finely the ground is sampled.
    /// Agents ride on the sampled ground, up to one `cellHeight` above the geometry.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    /// How many agents can stand on it at once.
    int maxAgents = 128;
    bool carryAgents = false;

    NavMeshSurface();
    ~NavMeshSurface() override;

    /// A box (or, with no height, a rectangle) in the object's space whose top is walked on.
    void AddWalkable(Vec3 center, Vec3 size, Quat rotation = NO_ROTATION);
    /// A box standing upright in the object's space that nobody walks through or on.
    void AddObstacle(Vec3 center, Vec3 size, Quat rotation = NO_ROTATION);
    void ClearGeometry();
    /// Makes the mesh from the boxes given so far, replacing any earlier one; its agents stand on the new one at
    /// once. False, with an error in the log, when there is nothing walkable or the build fails.
    bool Build();
    bool IsBuilt() const;

    /// As NavMesh::FindNearest, on this mesh only.
    std::optional<Vec3> FindNearest(Vec3 point, float maxDistance) const;
    /// As NavMesh::Raycast, on this mesh only.
    NavMeshHit Raycast(Vec3 from, Vec3 to) const;

private:
    friend class NavMesh;
    friend class NavAgent;

    struct Piece {
        Vec3 center, size;
        Quat rotation;
        bool walkable;
    };
    struct Baked;

    void OnEnable() override;
    void OnDisable() override;
    NavPose Pose() const;
    /// How far `point` is from the mesh, when it is near enough to count as standing on it.
    std::optional<float> StandingDistance(Vec3 point) const;
    Vec3 StandingReach() const;
    /// Takes every agent off this mesh.
    void Unseat();

    std::vector<Piece> _pieces;
    std::unique_ptr<Baked> _baked;
};

} // namespace ostras
