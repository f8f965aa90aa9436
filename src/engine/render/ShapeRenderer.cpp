/*
 * Keeps itself in a registry while enabled, and resolves each part's mesh and material when asked,
 * with the meshes cached by part index.
 */
#include "engine/render/ShapeRenderer.h"

#include "engine/render/Registry.h"

namespace ostras {

void ShapeRenderer::OnEnable() {
    Registry<ShapeRenderer>::Add(*this);
}

void ShapeRenderer::OnDisable() {
    Registry<ShapeRenderer>::Remove(*this);
}

const MeshRef& ShapeRenderer::MeshOf(size_t part) {
    // Growing may move the entries, so a reference returned earlier does not outlast it. `part`
    // must be below `parts.size()`.
    if (_meshes.size() < parts.size()) _meshes.resize(parts.size());
    const ShapePart& wanted = parts[part];
    Resolved& resolved = _meshes[part];
    // Resizing a part of any other kind keeps its mesh.
    const bool proportionsMatter = wanted.shape.kind == SolidKind::Capsule;
    if (!resolved.mesh || resolved.shape != wanted.shape || (proportionsMatter && resolved.size != wanted.size))
        resolved = {wanted.shape, wanted.size, Mesh::ForSolid(wanted.shape, wanted.size)};
    return resolved.mesh;
}

const Material& ShapeRenderer::MaterialOf(const ShapePart& part) const {
    if (part.material) return *part.material;
    return material ? *material : *Material::Default(ShaderKind::Lit);
}

} // namespace ostras
