#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Math.h"

/// The shapes the world is built of. Every mesh is flat-shaded: three vertices a face, each carrying its face's
/// normal, so that a low-poly figure shows its facets. Faces wind counter-clockwise around their outward normal, as
/// the cross product of their edges gives it.
///
/// Solids (box, prism, cone, cylinder, sphere, capsule) stand along +Y and are centred on their origin. Flat shapes
/// (quad, disc, ring, cone sector, lane) lie on the ground plane, facing up; a cone sector opens along +Z, where its
/// object faces. A mesh never changes once made, and is shared through `MeshRef`: the drawing batches by mesh.
namespace ostras {

/// The solids that a figure's parts are made of.
enum class SolidKind : uint8_t { Box, Prism, Cone, Sphere, Cylinder, Capsule };

/// A figure's part as a shape, before its size: a prism's `taper` is its top's width over its bottom's, and `sides`
/// counts the faces around a prism, cone, cylinder or capsule (0 takes the shape's usual count).
struct Solid {
    SolidKind kind = SolidKind::Box;
    int sides = 0;
    float taper = 1.0f;
    bool operator==(const Solid&) const = default;
};

class Mesh;
using MeshRef = std::shared_ptr<const Mesh>;

class Mesh {
public:
    /// Takes whole triangles, three positions a face; each face's normal comes from its winding.
    explicit Mesh(std::vector<Vec3> positions);

    const std::vector<Vec3>& Positions() const { return _positions; }
    const std::vector<Vec3>& Normals() const { return _normals; }
    int VertexCount() const { return static_cast<int>(_positions.size()); }
    int TriangleCount() const { return VertexCount() / 3; }
    /// A sphere around every vertex, for culling.
    Vec3 BoundsCenter() const { return _boundsCenter; }
    float BoundsRadius() const { return _boundsRadius; }
    /// Never shared by two meshes of one run, so that whoever caches something for a mesh can key it by this.
    uint64_t Id() const { return _id; }

    static MeshRef Box(Vec3 size);
    /// `sides` flat faces around, from a bottom of `bottomRadius` to a top of `topRadius` (0 makes a point).
    static MeshRef Prism(int sides, float bottomRadius, float topRadius, float height);
    static MeshRef Cone(int sides, float radius, float height);
    static MeshRef Cylinder(int sides, float radius, float height);
    /// An icosahedron, split `detail` times: 20 faces at 0, 80 at 1, 320 at 2.
    static MeshRef Sphere(float radius, int detail = 1);
    /// `height` from end to end, round caps included.
    static MeshRef Capsule(int sides, float radius, float height);
    static MeshRef Quad(float width, float depth);
    static MeshRef Disc(float radius, int segments = 48);
    static MeshRef Ring(float innerRadius, float outerRadius, int segments = 48);
    /// A slice of a disc, `degrees` wide about +Z, from `innerRadius` out; its segments follow its width.
    static MeshRef ConeSector(float radius, float degrees, float innerRadius = 0.0f);
    /// The ground within `outerRadius` of the line from the origin to `length` along +Z, less what lies within
    /// `innerRadius` of it: a strip with round ends, the ground a body of that reach sweeps along its way.
    static MeshRef Lane(float length, float innerRadius, float outerRadius, int segments = 16);

    /// The mesh of a figure's shape, one unit across each way (so that a part's size scales it), shared by every
    /// part of that shape. A capsule keeps round ends whatever its size, so its mesh follows the shape of `size`.
    static MeshRef ForSolid(const Solid& shape, Vec3 size = ONE);
    /// The faces that `ForSolid` gives a shape with no count of its own.
    static int UsualSides(SolidKind kind);

private:
    std::vector<Vec3> _positions;
    std::vector<Vec3> _normals;
    Vec3 _boundsCenter = ZERO;
    float _boundsRadius = 0.0f;
    uint64_t _id = 0;
};

} // namespace ostras
