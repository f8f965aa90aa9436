#pragma once

#include <string_view>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

/// Draws one mesh at its object, with a material. Values set here by property name override the material's for
/// this object alone, so that a hit can flash one enemy white while the rest of its kind share their material and
/// their batch. Disabling the renderer hides the mesh and nothing else of its object.
namespace ostras {

class MeshRenderer : public Component {
public:
    MeshRef mesh;
    /// Null draws with the shared "Lit" material.
    MaterialRef material;

    MeshRenderer() = default;
    MeshRenderer(MeshRef mesh, MaterialRef material) : mesh(std::move(mesh)), material(std::move(material)) {}

    /// False, and nothing changes, when the material's shader takes no such property.
    bool SetColor(std::string_view name, Color color);
    bool SetFloat(std::string_view name, float value);
    /// This renderer's value: its own, else its material's.
    Color GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    /// Back to the material's values.
    void ClearOverrides() { _overrides.Clear(); }

    const Material& DrawnMaterial() const { return material ? *material : *Material::Default(ShaderKind::Lit); }
    MaterialValues Values() const { return _overrides.Over(DrawnMaterial().Values()); }

private:
    void OnEnable() override;
    void OnDisable() override;

    MaterialOverrides _overrides;
};

} // namespace ostras
