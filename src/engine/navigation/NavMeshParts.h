#pragma once

#include <memory>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/navigation/NavMeshSurface.h"
#include "engine/scene/Ref.h"

/// What a built surface holds, for the navigation code alone: the mesh, a query on it and the crowd of agents that
/// stand on it. Points in here are in the surface's own space.
namespace ostras {

struct NavMeshSurface::Baked {
    struct FreeMesh {
        void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    };
    struct FreeQuery {
        void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    };
    struct FreeCrowd {
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    };

    // In this order, so that the crowd goes before the mesh it walks on.
    std::unique_ptr<dtNavMesh, FreeMesh> mesh;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
    std::unique_ptr<dtCrowd, FreeCrowd> crowd;
    dtQueryFilter filter;
    /// The agent in each place of the crowd.
    std::vector<Ref<NavAgent>> seats;

    /// The polygon nearest to `local` within a box of half size `reach`, and the point of it nearest `local`.
    bool Nearest(Vec3 local, Vec3 reach, dtPolyRef& polygon, Vec3& nearest) const {
        polygon = 0;
        const dtStatus status = query->findNearestPoly(&local.x, &reach.x, &filter, &polygon, &nearest.x);
        return dtStatusSucceed(status) && polygon != 0;
    }
};

} // namespace ostras
