/*
 * Tints its own new lit material before handing it over, and skips an owner without a
 * MeshRenderer.
 */
#include "game/stage/DarkGroundSetup.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"

namespace ostras {

void DarkGroundSetup::OnStart() {
    _mat = Material::Create(ShaderKind::Lit);
    _mat->SetColor("color", groundColor);
    if (auto* renderer = Owner().Get<MeshRenderer>()) renderer->material = _mat;
}

} // namespace ostras
