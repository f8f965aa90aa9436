#pragma once

#include "base/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

/// The mark on the ground where an area attack will land, drawn at its true size: a disc, a ring (a band between
/// two radii), a cone that opens along its object's facing, or a lane (a strip with round ends) that runs along it. Its
/// area is tinted by `color` and edged by a brighter rim; on a disc, a cone or a lane, `fill` below 1 grows a second
/// tint from the middle outward, to show the time left before the blow. It lies at the environment's ground height
/// under its object, turned only about the vertical.
namespace ostras {

enum class WarningShape : uint8_t { Disc, Ring, Cone, Lane };

class GroundWarning : public Component {
public:
    WarningShape shape = WarningShape::Disc;
    /// Metres; a lane's length, from its object to the middle of its far end.
    float radius = 3.0f;
    /// Where a ring's band starts, in metres from the middle.
    float innerRadius = 2.0f;
    /// A cone's full width, in degrees.
    float angle = 90.0f;
    /// A lane's full width, in metres: it reaches half of it round the line along its length.
    float width = 2.0f;
    /// The area's tint; the rim is drawn at a stronger alpha of the same colour.
    Color color = Color::Hex(0xe5484d, 0.3f);
    float rimWidth = 0.08f;
    /// 0..1, how far the second tint has grown; at 1 there is none.
    float fill = 1.0f;
    /// Null draws with the shared "Transparent" material.
    MaterialRef material;

    /// The meshes for its present shape: its area, its rim, and its fill as it would be at 1 (scaled down as
    /// it grows; none for a ring). Made again only when the shape changes.
    struct Meshes {
        MeshRef area;
        MeshRef rim;
        MeshRef fill;
    };
    const Meshes& CurrentMeshes();
    const Material& DrawnMaterial() const { return material ? *material : *Material::Default(ShaderKind::Transparent); }

private:
    void OnEnable() override;
    void OnDisable() override;

    Meshes _meshes;
    WarningShape _madeShape = WarningShape::Disc;
    float _madeRadius = -1.0f;
    float _madeInner = -1.0f;
    float _madeAngle = -1.0f;
    float _madeRim = -1.0f;
    float _madeWidth = -1.0f;
};

} // namespace ostras
