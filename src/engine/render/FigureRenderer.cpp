/*
 * Registers enabled figure renderers for drawing and caches a mesh for each part index.
 */
#include "engine/render/FigureRenderer.h"

#include "engine/render/Registry.h"

namespace ostras {

void FigureRenderer::OnEnable() {
    Registry<FigureRenderer>::Add(*this);
}

void FigureRenderer::OnDisable() {
    Registry<FigureRenderer>::Remove(*this);
}

const MeshRef& FigureRenderer::MeshOf(size_t index, const Solid& solid, Vec3 size) {
    if (_meshes.size() <= index) _meshes.resize(index + 1);
    Resolved& resolved = _meshes[index];
    // Only a capsule's mesh depends on its size, so other solids keep theirs when resized. The
    // returned reference points into `_meshes`, and a call with a higher index may move it.
    const bool proportionsMatter = solid.kind == SolidKind::Capsule;
    if (!resolved.mesh || resolved.solid != solid || (proportionsMatter && resolved.size != size))
        resolved = {solid, size, Mesh::ForSolid(solid, size)};
    return resolved.mesh;
}

} // namespace ostras
