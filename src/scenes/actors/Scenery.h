#pragma once

#include "base/Color.h"
#include "base/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "rules/stage/ChapterLook.h"

/// The pieces every place of the game is built of, the main map's road and the battle arenas alike: coloured
/// primitives, the props that stand about a place, and the glowing energy walls that close it in.
namespace ostras {

class EnergyWall;
class MeshRenderer;
class Object;

namespace scenery {

/// The side of one ground tile, in metres.
inline constexpr float TILE = 2.0f;
inline constexpr float WALL_HEIGHT = 2.6f;
inline constexpr float WALL_THICKNESS = 0.3f;

/// The materials the scenery shares, made once a build.
struct Kit {
    MaterialRef lit = Material::Create(ShaderKind::Lit);
    MaterialRef unlit = Material::Create(ShaderKind::Unlit);
};

/// One coloured primitive under `parent`; a glow above 0 makes it shine.
MeshRenderer& Piece(Object& parent, const char* name, MeshRef mesh, const MaterialRef& material, Color color, Vec3 at,
                    Quat turn = NO_ROTATION, float glow = 0.0f);

/// One prop of a row, standing at `at` on the side `side` (−1 or +1) of what it lines; `jitter` in 0..1 turns and
/// sizes it.
void Prop(Object& parent, const Kit& kit, const ChapterPropDef& def, Vec3 at, float side, float jitter);

/// A glowing barrier `length` long along Z (or X when `across`), turned by `turn` about its foot, with its solid
/// collider and its bright edges.
EnergyWall& Wall(Object& parent, const char* name, Vec3 at, float length, bool across, WallPreset preset,
                 Quat turn = NO_ROTATION);

} // namespace scenery
} // namespace ostras
