#pragma once

#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

/// Draws the jointed figure of its object (the `Figure` of engine/animation), each part a flat-shaded solid of its
/// size and colour, posed as the animator left it in this frame. Parts of one solid share a mesh wherever they are,
/// so a crowd of goblins is a handful of batches. Asking for the parts is what poses the figure, so a figure nobody
/// draws costs nothing. Disabling the renderer hides the figure and nothing else of its object.
///
/// The figure places its parts in the world in float, so far from the origin each part's place rounds to the
/// float grid (8 mm at 100 km); parts built in code can be drawn exactly with a `ShapeRenderer`.
namespace ostras {

class FigureRenderer : public Component {
public:
    /// Null draws with the shared "Lit" material; each part keeps its own colour and glow.
    MaterialRef material;

    const Material& DrawnMaterial() const { return material ? *material : *Material::Default(ShaderKind::Lit); }
    /// The mesh of the figure's `index`th drawn part, found once and kept while its solid (and a capsule's
    /// proportions) stay.
    const MeshRef& MeshOf(size_t index, const Solid& solid, Vec3 size);

private:
    struct Resolved {
        Solid solid;
        Vec3 size;
        MeshRef mesh;
    };

    void OnEnable() override;
    void OnDisable() override;

    std::vector<Resolved> _meshes;
};

} // namespace ostras
