/*
 * Property names are turned into slots by the shader of the material drawn at the moment of the
 * call. Setters write to this renderer's overrides, getters read the merged values, and enabling
 * or disabling keeps the registry in step.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Registry.h"

namespace ostras {

void MeshRenderer::OnEnable() {
    Registry<MeshRenderer>::Add(*this);
}

void MeshRenderer::OnDisable() {
    Registry<MeshRenderer>::Remove(*this);
}

bool MeshRenderer::SetColor(std::string_view name, Color color) {
    const int slot = Material::ColorSlot(DrawnMaterial().Shader(), name);
    // A negative slot must not reach the overrides, as it stands for a property the shader lacks.
    if (slot >= 0) _overrides.SetColor(slot, color);
    return slot >= 0;
}

bool MeshRenderer::SetFloat(std::string_view name, float value) {
    const int slot = Material::FloatSlot(DrawnMaterial().Shader(), name);
    if (slot >= 0) _overrides.SetFloat(slot, value);
    return slot >= 0;
}

Color MeshRenderer::GetColor(std::string_view name) const {
    const int slot = Material::ColorSlot(DrawnMaterial().Shader(), name);
    return slot < 0 ? CLEAR : Values().colors[static_cast<size_t>(slot)];
}

float MeshRenderer::GetFloat(std::string_view name) const {
    const int slot = Material::FloatSlot(DrawnMaterial().Shader(), name);
    return slot < 0 ? 0.0f : Values().floats[static_cast<size_t>(slot)];
}

} // namespace ostras
