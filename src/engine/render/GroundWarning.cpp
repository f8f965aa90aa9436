/*
 * Turns a warning's public fields into flat meshes for its area, rim and fill, and lists warnings
 * and blob shadows in their registries while they are enabled. CurrentMeshes clamps the fields,
 * compares them with the values behind the cached meshes, and rebuilds through the Mesh factories
 * when one differs. A cone's rim is put together here from an arc and two strips.
 */
#include "engine/render/GroundWarning.h"

#include <algorithm>

#include "engine/render/BlobShadow.h"
#include "engine/render/Registry.h"

namespace ostras {
namespace {

/// The two straight edges of a cone, as thin strips from its point out to its rim.
MeshRef ConeRim(float radius, float degrees, float width) {
    std::vector<Vec3> positions = Mesh::ConeSector(radius, degrees, std::max(0.0f, radius - width))->Positions();
    for (float side : {-1.0f, 1.0f}) {
        // Each strip is laid along +Z and then turned, to -45 and 45 degrees for a 90 degree cone.
        // It is centred on the edge, so half its width lies outside the sector.
        const Quat turn = AngleAxis(side * degrees * 0.5f, UP);
        const float x = width * 0.5f;
        const Vec3 corners[] = {{-x, 0, 0}, {x, 0, 0}, {x, 0, radius}, {-x, 0, radius}};
        Vec3 at[4];
        for (int corner = 0; corner < 4; ++corner) at[corner] = turn * corners[corner];
        // Up-facing, as the sector's own faces.
        for (const Vec3& p : {at[0], at[2], at[1], at[0], at[3], at[2]}) positions.push_back(p);
    }
    return std::make_shared<const Mesh>(std::move(positions));
}

} // namespace

void GroundWarning::OnEnable() {
    Registry<GroundWarning>::Add(*this);
}

void GroundWarning::OnDisable() {
    Registry<GroundWarning>::Remove(*this);
}

const GroundWarning::Meshes& GroundWarning::CurrentMeshes() {
    const float outer = std::max(0.01f, radius);
    const float inner = Clamp(innerRadius, 0.0f, outer);
    const float rim = Clamp(rimWidth, 0.0f, outer);
    const float degrees = Clamp(angle, 1.0f, 360.0f);
    const float reach = std::max(0.01f, width * 0.5f);
    // The clamped values are compared, so a field moving about beyond its limits rebuilds nothing.
    // Colour and fill are left out because they do not change the geometry.
    if (_meshes.area && _madeShape == shape && _madeRadius == outer && _madeInner == inner && _madeAngle == degrees &&
        _madeRim == rim && _madeWidth == reach)
        return _meshes;
    _madeShape = shape;
    _madeRadius = outer;
    _madeInner = inner;
    _madeAngle = degrees;
    _madeRim = rim;
    _madeWidth = reach;
    // Twelve segments per metre of radius, within limits: 3 m gives 36, 1 m is raised to 32, 20 m
    // is cut to 128.
    const int segments = std::clamp(static_cast<int>(outer * 12.0f), 32, 128);
    switch (shape) {
        case WarningShape::Disc:
            _meshes.area = _meshes.fill = Mesh::Disc(outer, segments);
            _meshes.rim = Mesh::Ring(outer - rim, outer, segments);
            break;
        case WarningShape::Ring: {
            _meshes.area = Mesh::Ring(inner, outer, segments);
            // The struct outlives a change of shape, so a fill left by an earlier disc, cone or
            // lane has to be dropped.
            _meshes.fill = nullptr;
            std::vector<Vec3> edges = Mesh::Ring(outer - rim, outer, segments)->Positions();
            if (inner > 0.0f) {
                const auto& innerEdge = Mesh::Ring(inner, std::min(outer, inner + rim), segments)->Positions();
                edges.insert(edges.end(), innerEdge.begin(), innerEdge.end());
            }
            _meshes.rim = std::make_shared<const Mesh>(std::move(edges));
            break;
        }
        case WarningShape::Cone:
            _meshes.area = _meshes.fill = Mesh::ConeSector(outer, degrees);
            _meshes.rim = ConeRim(outer, degrees, rim);
            break;
        case WarningShape::Lane:
            _meshes.area = _meshes.fill = Mesh::Lane(outer, 0.0f, reach);
            // The rim was limited by the length, not by the reach, so a narrow lane can bring the
            // difference below zero.
            _meshes.rim = Mesh::Lane(outer, std::max(0.0f, reach - rim), reach);
            break;
    }
    return _meshes;
}

void BlobShadow::OnEnable() {
    Registry<BlobShadow>::Add(*this);
}

void BlobShadow::OnDisable() {
    Registry<BlobShadow>::Remove(*this);
}

} // namespace ostras
