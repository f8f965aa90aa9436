#pragma once

#include <vector>

#include "base/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

/// Draws a jointed figure: a list of flat-shaded shapes placed in its object's space, which the figure's animation
/// poses every frame. Parts of one shape share a mesh wherever they are, so sixty goblins are a handful of
/// instanced draws. Each part keeps its own colour and glow; they override the material's.
namespace ostras {

struct ShapePart {
    Solid shape;
    /// Full extents in metres, along the shape's own axes: a prism or capsule is `size.y` long.
    Vec3 size{0.1f, 0.1f, 0.1f};
    /// Where the shape's centre sits and how it is turned, in the renderer's object's space; `size` applies first.
    Mat4 matrix{1.0f};
    Color color = WHITE;
    /// Above 0 it shines in its own colour by this much: eyes, embers, a blade's edge.
    float glow = 0.0f;
    /// Null draws with the renderer's material.
    MaterialRef material;
    bool visible = true;
};

class ShapeRenderer : public Component {
public:
    std::vector<ShapePart> parts;
    /// Null draws with the shared "Lit" material.
    MaterialRef material;

    /// The mesh a part is drawn with, found once and kept while its shape (and a capsule's proportions) stay.
    const MeshRef& MeshOf(size_t part);
    const Material& MaterialOf(const ShapePart& part) const;

private:
    struct Resolved {
        Solid shape;
        Vec3 size;
        MeshRef mesh;
    };

    void OnEnable() override;
    void OnDisable() override;

    std::vector<Resolved> _meshes;
};

} // namespace ostras
