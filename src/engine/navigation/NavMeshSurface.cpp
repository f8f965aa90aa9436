/*
 * Turns boxes into a navigation mesh and answers questions on it. The Add calls only record
 * pieces; Build makes triangles of them, has Recast turn those into polygons, and loads the result
 * into a Detour mesh with a query and a crowd. Everything baked lies in the object's space with
 * its scale already applied, so the object may move and turn without a rebuild, and the queries
 * convert points through Pose. Agents hold seats in the crowd, so they are unseated before the
 * mesh is dropped or the surface disabled.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <array>
#include <cfloat>
#include <string_view>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "base/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshParts.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

/// The widest agent a crowd expects; it sizes the crowd's grid of neighbours.
constexpr float WIDEST_AGENT = 2.0f;
constexpr int QUERY_NODES = 2048;
constexpr int RAY_POLYGONS = 64;
// Detour's default filter passes only polygons that have some flag set, so this must not be zero.
constexpr unsigned short WALK_FLAG = 1;

/// Recast's errors, into our log.
class BakeLog final : public rcContext {
public:
    BakeLog() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) log::Error("[NavMesh] {}", std::string_view(message, length));
    }
};

// Recast's objects have to go back through Recast's own free functions; these let a unique_ptr do
// that on every way out of Build.
struct FreeHeightfield {
    void operator()(rcHeightfield* field) const { rcFreeHeightField(field); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* field) const { rcFreeCompactHeightfield(field); }
};
struct FreeContours {
    void operator()(rcContourSet* contours) const { rcFreeContourSet(contours); }
};
struct FreePolygons {
    void operator()(rcPolyMesh* mesh) const { rcFreePolyMesh(mesh); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* detail) const { rcFreePolyMeshDetail(detail); }
};

/// The triangles of the boxes, with the area each one is: walkable where a walkable box faces up enough.
struct Soup {
    // Three floats a vertex, three indices a triangle and one area a triangle, so the size of
    // `areas` is the triangle count.
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
};

/// An obstacle's outline on the ground and its heights, to clear the floor inside it.
struct Footprint {
    std::array<float, 12> corners;
    float low, high;
};

// Adds a box as 8 corners and 12 triangles, or as 2 triangles when it has no height. Obstacles go
// in too, with no walkable face, so they still take up room in the heightfield.
void AddPiece(Soup& soup, Vec3 center, Vec3 size, Quat rotation, bool walkable, float slopeCosine) {
    const Vec3 half = glm::abs(size) * 0.5f;
    const int first = static_cast<int>(soup.vertices.size() / 3);
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of `corner` choose the signs of x, y and z: 5 is binary 101, giving +x, -y, +z.
        // The corners with bit 2 set (2, 3, 6 and 7) are therefore the top, the first entry of
        // FACES and the only one a flat box uses.
        const Vec3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y, corner & 4 ? half.z : -half.z};
        const Vec3 at = center + rotation * local;
        soup.vertices.insert(soup.vertices.end(), {at.x, at.y, at.z});
    }
    // Each face by its corners, going round; the winding is set below so that every face looks outward.
    static constexpr int FACES[6][4] = {{2, 3, 7, 6}, {0, 1, 5, 4}, {0, 2, 6, 4},
                                        {1, 3, 7, 5}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    const bool flat = half.y == 0.0f;
    for (int face = 0; face < (flat ? 1 : 6); ++face) {
        auto vertex = [&](int corner) {
            const int at = (first + FACES[face][corner]) * 3;
            return Vec3(soup.vertices[at], soup.vertices[at + 1], soup.vertices[at + 2]);
        };
        Vec3 middle = ZERO;
        for (int corner = 0; corner < 4; ++corner) middle += vertex(corner) * 0.25f;
        // In a flat box the face's middle is the box's center, and their difference would give no
        // direction.
        const Vec3 outward = flat ? rotation * UP : middle - center;
        for (const auto& [a, b, c] : {std::array{0, 1, 2}, std::array{0, 2, 3}}) {
            int ia = FACES[face][a], ib = FACES[face][b], ic = FACES[face][c];
            Vec3 normal = Cross(vertex(b) - vertex(a), vertex(c) - vertex(a));
            // For the top of a box of size 2, the edges (2, 0, 0) and (2, 0, 2) give the normal
            // (0, -4, 0), which points inward. Swapping two indices turns the triangle over, and
            // the normal is negated to match.
            if (Dot(normal, outward) < 0.0f) {
                std::swap(ib, ic);
                normal = -normal;
            }
            soup.triangles.insert(soup.triangles.end(), {first + ia, first + ib, first + ic});
            // With a limit of 45 degrees the cosine is about 0.707: a box tilted by 30 degrees has
            // a top normal with y of 0.866 and can be walked on, while one tilted by 60 has 0.5
            // and cannot.
            const bool up = Normalized(normal).y >= slopeCosine;
            soup.areas.push_back(walkable && up ? RC_WALKABLE_AREA : RC_NULL_AREA);
        }
    }
}

Footprint FootprintOf(Vec3 center, Vec3 size, Quat rotation) {
    const Vec3 half = glm::abs(size) * 0.5f;
    Footprint footprint{{}, center.y - half.y, center.y + half.y};
    // The corners go round the outline, as marking a convex polygon needs; a zigzag order would
    // cross itself.
    const Vec2 round[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        const Vec3 at = center + rotation * Vec3(round[i].x * half.x, 0.0f, round[i].y * half.z);
        footprint.corners[i * 3] = at.x;
        footprint.corners[i * 3 + 1] = at.y;
        footprint.corners[i * 3 + 2] = at.z;
    }
    return footprint;
}

} // namespace

// Defined here, where Baked is a complete type, because destroying the pointer to it needs that.
NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::AddWalkable(Vec3 center, Vec3 size, Quat rotation) {
    _pieces.push_back({center, size, rotation, true});
}

void NavMeshSurface::AddObstacle(Vec3 center, Vec3 size, Quat rotation) {
    _pieces.push_back({center, size, rotation, false});
}

// A mesh already built stays in use; only the next Build sees the change.
void NavMeshSurface::ClearGeometry() {
    _pieces.clear();
}

bool NavMeshSurface::IsBuilt() const {
    return _baked != nullptr;
}

// Leaves out the scale, which Build works into the points. Scaling the object later has no effect
// on the mesh until it is built again.
NavPose NavMeshSurface::Pose() const {
    return {Owner().Position(), Owner().Rotation()};
}

// The old mesh goes first, so after a failure the surface is unbuilt and its former agents are off
// it. They must leave before the reset, since giving up a seat touches the crowd.
bool NavMeshSurface::Build() {
    Unseat();
    _baked.reset();
    const std::string& name = Owner().name;
    // Also true of an empty list. Past this point there is at least one box, so the bounds below
    // have vertices to work on.
    if (std::ranges::none_of(_pieces, &Piece::walkable)) {
        log::Error("[NavMesh] \"{}\" has nothing to walk on", name);
        return false;
    }
    Vec3 scale = ONE;
    // Multiplies the scales up the parents axis by axis: (1, 3, 1) under a parent of (2, 1, 2)
    // makes (2, 3, 2).
    for (const Object* step = &Owner(); step; step = step->Parent()) scale *= glm::abs(step->localScale);

    Soup soup;
    std::vector<Footprint> obstacles;
    // Stopping at 89 degrees keeps the cosine above zero, so an upright wall, whose normal has a y
    // of 0, does not count as ground.
    const float slopeCosine = std::cos(Clamp(maxSlope, 0.0f, 89.0f) * DEG_TO_RAD);
    for (const Piece& piece : _pieces) {
        const Vec3 center = piece.center * scale, size = piece.size * scale;
        AddPiece(soup, center, size, piece.rotation, piece.walkable, slopeCosine);
        if (!piece.walkable) obstacles.push_back(FootprintOf(center, size, piece.rotation));
    }

    rcConfig config{};
    // The lower bounds keep the divisions below away from zero.
    config.cs = std::max(cellSize, 0.01f);
    config.ch = std::max(cellHeight, 0.01f);
    config.walkableSlopeAngle = Clamp(maxSlope, 0.0f, 89.0f);
    // Agent sizes become whole cells, rounded to the strict side: a height of 1.9 in cells of 0.2
    // is 9.5 and becomes 10, while a climb of 0.5 is 2.5 and becomes 2. Recast needs a height of
    // at least 3.
    config.walkableHeight = std::max(3, static_cast<int>(std::ceil(agentHeight / config.ch)));
    config.walkableClimb = std::max(0, static_cast<int>(std::floor(maxClimb / config.ch)));
    config.walkableRadius = std::max(0, static_cast<int>(std::ceil(agentRadius / config.cs)));
    // Counted in cells: a cell size of 0.25 gives 48, which is 12 units.
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Areas are counted in cells as well. At a cell size of 0.25, isolated patches under 64 cells,
    // or 4 square units, are dropped, and regions under 400 cells, or 25 square units, are merged
    // into a neighbour where possible.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    const int vertexCount = static_cast<int>(soup.vertices.size() / 3);
    const int triangleCount = static_cast<int>(soup.areas.size());
    rcCalcBounds(soup.vertices.data(), vertexCount, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    BakeLog context;
    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    std::unique_ptr<rcCompactHeightfield, FreeCompact> compact(rcAllocCompactHeightfield());
    std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
    std::unique_ptr<rcPolyMesh, FreePolygons> polygons(rcAllocPolyMesh());
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail(rcAllocPolyMeshDetail());
    // The chain stops at the first step that fails, including an allocation that gave null, so no
    // step runs on the missing result of another.
    bool made = solid && compact && contours && polygons && detail &&
                rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                                    config.ch) &&
                rcRasterizeTriangles(&context, soup.vertices.data(), vertexCount, soup.triangles.data(),
                                     soup.areas.data(), triangleCount, *solid, config.walkableClimb);
    if (made) {
        // This one comes before the ledge filter because it can make spans walkable again and
        // would undo that filter's work.
        rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
        rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);
        made = rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact);
    }
    if (made) {
        // The floor inside an obstacle is no floor, however tall the obstacle.
        for (const Footprint& obstacle : obstacles)
            rcMarkConvexPolyArea(&context, obstacle.corners.data(), 4, obstacle.low - config.ch,
                                 obstacle.high + config.ch, RC_NULL_AREA, *compact);
        // Shrinking the floor by the agent's radius comes after the obstacles are cleared, so the
        // margin is kept around them too. The finished mesh covers where an agent's middle may be.
        made = rcErodeWalkableArea(&context, config.walkableRadius, *compact) &&
               rcBuildDistanceField(&context, *compact) &&
               rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea) &&
               rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours) &&
               rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons) &&
               rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                     config.detailSampleMaxError, *detail);
    }
    if (!made) {
        log::Error("[NavMesh] \"{}\" could not be built", name);
        return false;
    }
    // All steps can succeed and still leave nothing, for example when every strip of floor is
    // narrower than the agent.
    if (polygons->npolys == 0) {
        log::Error("[NavMesh] \"{}\" has no ground wide enough for its agents", name);
        return false;
    }
    // Recast leaves the flags at zero, and with those the filter would turn every polygon away.
    for (int i = 0; i < polygons->npolys; ++i)
        polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? WALK_FLAG : 0;

    dtNavMeshCreateParams parameters{};
    parameters.verts = polygons->verts;
    parameters.vertCount = polygons->nverts;
    parameters.polys = polygons->polys;
    parameters.polyAreas = polygons->areas;
    parameters.polyFlags = polygons->flags;
    parameters.polyCount = polygons->npolys;
    parameters.nvp = polygons->nvp;
    parameters.detailMeshes = detail->meshes;
    parameters.detailVerts = detail->verts;
    parameters.detailVertsCount = detail->nverts;
    parameters.detailTris = detail->tris;
    parameters.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts in config.
    parameters.walkableHeight = agentHeight;
    parameters.walkableRadius = agentRadius;
    parameters.walkableClimb = maxClimb;
    rcVcopy(parameters.bmin, polygons->bmin);
    rcVcopy(parameters.bmax, polygons->bmax);
    parameters.cs = config.cs;
    parameters.ch = config.ch;
    parameters.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&parameters, &data, &dataSize)) {
        log::Error("[NavMesh] \"{}\" is too large for one mesh", name);
        return false;
    }

    // Put together on the side and moved into _baked only when complete, so a failure below never
    // leaves a half-made mesh behind.
    auto baked = std::make_unique<Baked>();
    baked->mesh.reset(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns `data` once init succeeds; until then it is ours to
    // free.
    if (!baked->mesh || dtStatusFailed(baked->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        log::Error("[NavMesh] \"{}\" could not be loaded", name);
        return false;
    }
    baked->query.reset(dtAllocNavMeshQuery());
    baked->crowd.reset(dtAllocCrowd());
    const int seats = std::max(maxAgents, 1);
    if (!baked->query || dtStatusFailed(baked->query->init(baked->mesh.get(), QUERY_NODES)) || !baked->crowd ||
        !baked->crowd->init(seats, std::max(WIDEST_AGENT, agentRadius), baked->mesh.get())) {
        log::Error("[NavMesh] \"{}\" could not be loaded", name);
        return false;
    }
    // One entry for each place in the crowd, so the index that addAgent returns can be used here
    // directly.
    baked->seats.resize(seats);
    _baked = std::move(baked);
    NavMesh::SeatWaiting();
    return true;
}

std::optional<Vec3> NavMeshSurface::FindNearest(Vec3 point, float maxDistance) const {
    if (!_baked) return std::nullopt;
    const NavPose pose = Pose();
    const Vec3 local = pose.ToLocal(point);
    const float reach = std::max(maxDistance, 0.0f);
    dtPolyRef polygon;
    Vec3 nearest;
    // The search covers a box, whose corners lie farther off than `reach`: with a reach of 1 a
    // corner is about 1.73 away. The distance check cuts the box down to a ball.
    if (!_baked->Nearest(local, Vec3(reach), polygon, nearest) || Distance(nearest, local) > reach) return std::nullopt;
    return pose.ToWorld(nearest);
}

// Reaches farther up and down than sideways for a tall agent, so a point at body height still
// finds the floor under it.
Vec3 NavMeshSurface::StandingReach() const {
    return {NavMesh::STANDING_REACH, std::max(agentHeight, NavMesh::STANDING_REACH), NavMesh::STANDING_REACH};
}

// No scale lies between the spaces, so this is also the distance in the world, and
// NavMesh::Raycast can compare it between surfaces.
std::optional<float> NavMeshSurface::StandingDistance(Vec3 point) const {
    if (!_baked) return std::nullopt;
    const Vec3 local = Pose().ToLocal(point);
    dtPolyRef polygon;
    Vec3 nearest;
    if (!_baked->Nearest(local, StandingReach(), polygon, nearest)) return std::nullopt;
    return Distance(local, nearest);
}

NavMeshHit NavMeshSurface::Raycast(Vec3 from, Vec3 to) const {
    NavMeshHit stopped{.blocked = true, .point = from};
    if (!_baked) return stopped;
    const NavPose pose = Pose();
    const Vec3 localTo = pose.ToLocal(to);
    dtPolyRef start;
    Vec3 origin;
    if (!_baked->Nearest(pose.ToLocal(from), StandingReach(), start, origin)) return stopped;
    float along = 0.0f;
    Vec3 normal = ZERO;
    std::array<dtPolyRef, RAY_POLYGONS> path{};
    int pathLength = 0;
    _baked->query->raycast(start, &origin.x, &localTo.x, &_baked->filter, &along, &normal.x, path.data(), &pathLength,
                           RAY_POLYGONS);
    // Detour reports FLT_MAX when the ray reached its end, and otherwise the fraction covered:
    // from (0, 0, 0) to (10, 0, 0), 0.3 stops it at (3, 0, 0).
    const bool blocked = along != FLT_MAX;
    Vec3 end = blocked ? origin + (localTo - origin) * along : localTo;
    // The ray runs in the ground plane and ignores height, so the height comes from the last
    // polygon reached. If that cannot be read, `end` keeps the y it had.
    if (float height;
        pathLength > 0 && dtStatusSucceed(_baked->query->getPolyHeight(path[pathLength - 1], &end.x, &height)))
        end.y = height;
    const Vec3 point = pose.ToWorld(end);
    // The distance is the straight line from the caller's `from`, not from the point snapped onto
    // the mesh.
    return {blocked, point, blocked ? pose.rotation * normal : ZERO, Distance(from, point)};
}

void NavMeshSurface::OnEnable() {
    NavMesh::Add(*this);
    // Covers a mesh that was built while disabled or kept from before, since disabling does not
    // drop it.
    if (_baked) NavMesh::SeatWaiting();
}

void NavMeshSurface::OnDisable() {
    Unseat();
    NavMesh::Remove(*this);
}

// Each agent clears its own entry in `seats` during the loop. That is harmless to the iteration,
// because entries are emptied in place and the vector keeps its size.
void NavMeshSurface::Unseat() {
    if (!_baked) return;
    for (const Ref<NavAgent>& seated : _baked->seats)
        if (NavAgent* agent = seated.Get()) agent->Unseat();
}

} // namespace ostras
