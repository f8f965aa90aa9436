/*
 * Builds places out of coloured primitives. Piece makes one child object with a mesh and a colour;
 * Prop and Flame are put together from it, on materials the caller passes in so that a whole place
 * can share them. Prop turns and scales a parent object first, so the numbers in its cases are
 * local to an upright prop with its foot at y 0. Wall works apart from these: it joins a collider,
 * a sheet and bright edges, and hands the renderers to an EnergyWall.
 */
#include "scenes/actors/Scenery.h"

#include <utility>

#include "engine/physics/Collider.h"
#include "engine/render/Lights.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "game/stage/EnergyWall.h"

namespace ostras::scenery {
namespace {

// `size` scales the flame's mesh but not its light, whose height, strength and range are fixed.
// `at` is the middle of the flame: on the torch pillar, 3.55 less half of 0.5 puts its base at
// 3.3, the top of the column.
void Flame(Object& parent, const Kit& kit, Color color, Vec3 at, float size) {
    Piece(parent, "Flame", Mesh::Prism(4, 0.3f * size, 0.08f * size, 0.5f * size), kit.unlit, color, at);
    Object& glow = Object::Create("Glow", &parent);
    glow.localPosition = at + Vec3{0.0f, 0.3f, 0.0f};
    auto& light = glow.Add<PointLight>();
    light.color = color;
    light.intensity = 1.5f;
    light.range = 7.0f;
}

} // namespace

// The colour is set on the renderer, not on the material, so pieces of many colours can share one
// material. The renderer is returned so that a caller can reach the object through Owner(), as the
// flattened pieces do to set a scale, which has no parameter here.
MeshRenderer& Piece(Object& parent, const char* name, MeshRef mesh, const MaterialRef& material, Color color, Vec3 at,
                    Quat turn, float glow) {
    Object& piece = Object::Create(name, &parent);
    piece.localPosition = at;
    piece.localRotation = turn;
    auto& renderer = piece.Add<MeshRenderer>(std::move(mesh), material);
    renderer.SetColor("color", color);
    if (glow > 0.0f) renderer.SetFloat("glow", glow);
    return renderer;
}

void Prop(Object& parent, const Kit& kit, const ChapterPropDef& def, Vec3 at, float side, float jitter) {
    Object& prop = Object::Create("Prop", &parent);
    prop.localPosition = at;
    prop.localRotation = AngleAxis(360.0f * jitter, UP);
    // Size runs from 0.85 to 1.15 of the row's scale; a jitter of 0.5 gives the plain scale and a
    // half turn. Since the foot is at y 0, scaling does not lift the prop off the ground.
    const float s = def.scale * (0.85f + 0.3f * jitter);
    prop.localScale = {s, s, s};
    const Color c = def.color;
    const Color a = def.accent;
    // There is no default, so a new kind needs its own case or its prop stays an empty object.
    switch (def.kind) {
        case PropKind::TorchPillar:
            Piece(prop, "Plinth", Mesh::Box({0.95f, 0.4f, 0.95f}), kit.lit, c.Scaled(0.8f), {0.0f, 0.2f, 0.0f});
            Piece(prop, "Column", Mesh::Prism(4, 0.5f, 0.4f, 3.2f), kit.lit, c, {0.0f, 1.7f, 0.0f});
            Flame(prop, kit, a, {0.0f, 3.55f, 0.0f}, 1.0f);
            break;
        case PropKind::Gravestone:
            // The tilt runs from -8 to 8 degrees with the jitter, for example -4 at 0.25. The
            // stone reaches 0.05 m below the ground, which helps hide the gap that tilting opens
            // under one edge.
            Piece(prop, "Stone", Mesh::Box({0.7f, 1.1f, 0.22f}), kit.lit, c, {0.0f, 0.5f, 0.0f},
                  Euler(-8.0f + 16.0f * jitter, 90.0f * side, 6.0f * side));
            Piece(prop, "Mound", Mesh::Prism(6, 0.55f, 0.35f, 0.2f), kit.lit, c.Scaled(0.6f), {0.0f, 0.1f, 0.3f});
            Piece(prop, "Wisp", Mesh::Sphere(0.08f, 0), kit.unlit, a, {0.0f, 1.3f, 0.0f});
            break;
        case PropKind::BoneSpire:
            // Three bones 120 degrees apart, 1.6, 1.3 and 1.0 m long. The same turn is applied to
            // the place and, from the left, to the 14 degree tilt, so each bone leans outward from
            // its own spot on the ring.
            for (int spike = 0; spike < 3; ++spike) {
                const float turn = 120.0f * static_cast<float>(spike);
                Piece(prop, "Bone", Mesh::Cone(5, 0.2f, 1.6f - 0.3f * static_cast<float>(spike)), kit.lit, c,
                      AngleAxis(turn, UP) * Vec3{0.0f, 0.7f, 0.25f}, AngleAxis(turn, UP) * Euler(14.0f, 0.0f, 0.0f));
            }
            Piece(prop, "Skull", Mesh::Box({0.3f, 0.26f, 0.3f}), kit.lit, c.Scaled(0.9f), {0.0f, 0.13f, -0.3f});
            Piece(prop, "Eye", Mesh::Sphere(0.06f, 0), kit.unlit, a, {0.0f, 0.16f, -0.14f});
            break;
        case PropKind::Pine:
            Piece(prop, "Trunk", Mesh::Cylinder(6, 0.16f, 1.2f), kit.lit, a, {0.0f, 0.6f, 0.0f});
            // The tiers narrow by 0.25 m and rise by 0.8 m, less than their height of 1.3 m, so
            // each overlaps the one below by 0.5 m. The lowest starts at 0.85 m and hides the
            // trunk's top at 1.2 m.
            for (int tier = 0; tier < 3; ++tier) {
                const float t = static_cast<float>(tier);
                Piece(prop, "Needles", Mesh::Cone(7, 1.1f - 0.25f * t, 1.3f), kit.lit, c.Scaled(1.0f + 0.1f * t),
                      {0.0f, 1.5f + 0.8f * t, 0.0f});
            }
            break;
        case PropKind::Boulder:
            Piece(prop, "Rock", Mesh::Sphere(0.9f, 0), kit.lit, c, {0.0f, 0.35f, 0.0f}, Euler(20.0f, 0.0f, 10.0f))
                .Owner()
                .localScale = {1.2f, 0.7f, 1.0f};
            Piece(prop, "Chip", Mesh::Box({0.5f, 0.35f, 0.45f}), kit.lit, a, {0.9f, 0.17f, 0.3f}, AngleAxis(30.0f, UP));
            break;
        case PropKind::IceCrystal:
            for (int shard = 0; shard < 3; ++shard) {
                const float turn = 120.0f * static_cast<float>(shard) + 30.0f;
                Piece(prop, "Shard", Mesh::Cone(4, 0.3f, 2.2f - 0.5f * static_cast<float>(shard)), kit.lit, c,
                      AngleAxis(turn, UP) * Vec3{0.0f, 0.9f, 0.2f}, AngleAxis(turn, UP) * Euler(16.0f, 0.0f, 0.0f),
                      0.5f);
            }
            Piece(prop, "Frost", Mesh::Disc(0.9f, 12), kit.lit, a, {0.0f, 0.02f, 0.0f});
            break;
        case PropKind::Mushroom:
            // The stem's colour is fixed; the chapter's colours reach just the caps and the spots.
            Piece(prop, "Stem", Mesh::Cylinder(6, 0.14f, 1.0f), kit.lit, Color::Hex(0xb8aca0), {0.0f, 0.5f, 0.0f});
            // Flattened to 0.45, the cap is 0.27 m from middle to top and peaks at 1.32 m. The
            // spots are placed by hand on that surface, so they must move with any change to the
            // cap.
            Piece(prop, "Cap", Mesh::Sphere(0.6f, 1), kit.lit, c, {0.0f, 1.05f, 0.0f}).Owner().localScale = {
                1.0f, 0.45f, 1.0f};
            Piece(prop, "Spot", Mesh::Sphere(0.1f, 0), kit.unlit, a, {0.25f, 1.25f, 0.15f});
            Piece(prop, "Spot", Mesh::Sphere(0.08f, 0), kit.unlit, a, {-0.2f, 1.22f, -0.2f});
            Piece(prop, "Small cap", Mesh::Sphere(0.3f, 0), kit.lit, c.Scaled(0.8f), {0.6f, 0.35f, 0.3f})
                .Owner()
                .localScale = {1.0f, 0.45f, 1.0f};
            break;
        case PropKind::DeadTree:
            Piece(prop, "Trunk", Mesh::Prism(5, 0.3f, 0.12f, 2.8f), kit.lit, c, {0.0f, 1.4f, 0.0f});
            Piece(prop, "Branch", Mesh::Prism(4, 0.1f, 0.03f, 1.3f), kit.lit, c, {0.3f, 2.1f, 0.0f},
                  Euler(0.0f, 0.0f, -50.0f));
            Piece(prop, "Branch", Mesh::Prism(4, 0.09f, 0.03f, 1.0f), kit.lit, c, {-0.25f, 2.5f, 0.1f},
                  Euler(10.0f, 0.0f, 45.0f));
            Piece(prop, "Roots", Mesh::Prism(5, 0.55f, 0.3f, 0.25f), kit.lit, a, {0.0f, 0.12f, 0.0f});
            break;
        case PropKind::Brazier:
            Piece(prop, "Stand", Mesh::Prism(4, 0.25f, 0.15f, 1.1f), kit.lit, c, {0.0f, 0.55f, 0.0f});
            Piece(prop, "Bowl", Mesh::Prism(6, 0.3f, 0.55f, 0.35f), kit.lit, c.Scaled(1.2f), {0.0f, 1.25f, 0.0f});
            Flame(prop, kit, a, {0.0f, 1.6f, 0.0f}, 1.3f);
            break;
        case PropKind::Obelisk:
            Piece(prop, "Base", Mesh::Box({1.1f, 0.4f, 1.1f}), kit.lit, c.Scaled(0.8f), {0.0f, 0.2f, 0.0f});
            // Pieces are centred on their position, so the parts stack by half heights: the base
            // ends at 0.4, the shaft spans 0.4 to 4.2 and the tip 4.2 to 4.7. A shaft 1 m taller
            // has to rise by 0.5 m and the tip by 1 m.
            Piece(prop, "Shaft", Mesh::Prism(4, 0.45f, 0.22f, 3.8f), kit.lit, c, {0.0f, 2.3f, 0.0f});
            Piece(prop, "Tip", Mesh::Cone(4, 0.24f, 0.5f), kit.lit, c, {0.0f, 4.45f, 0.0f});
            Piece(prop, "Rune", Mesh::Box({0.16f, 0.9f, 0.02f}), kit.unlit, a, {0.0f, 2.2f, -0.36f * side});
            break;
        case PropKind::LavaSpire:
            Piece(prop, "Spire", Mesh::Cone(5, 0.8f, 3.2f), kit.lit, c, {0.0f, 1.6f, 0.0f});
            Piece(prop, "Vein", Mesh::Box({0.08f, 1.8f, 0.08f}), kit.unlit, a, {0.0f, 1.0f, -0.42f * side},
                  Euler(-14.0f * side, 0.0f, 0.0f));
            Piece(prop, "Pool", Mesh::Disc(0.7f, 10), kit.unlit, a.Scaled(0.8f), {0.9f, 0.02f, 0.2f});
            break;
        case PropKind::BrokenColumn:
            Piece(prop, "Plinth", Mesh::Box({1.0f, 0.35f, 1.0f}), kit.lit, c.Scaled(0.8f), {0.0f, 0.17f, 0.0f});
            // The centre rises by half of what the height gains, which keeps the foot at 0.35 on
            // the plinth: a jitter of 0 spans 0.35 to 1.95, a jitter of 1 spans 0.35 to 3.15.
            Piece(prop, "Stump", Mesh::Prism(8, 0.4f, 0.38f, 1.6f + 1.2f * jitter), kit.lit, c,
                  {0.0f, 1.15f + 0.6f * jitter, 0.0f});
            Piece(prop, "Drum", Mesh::Prism(8, 0.38f, 0.38f, 0.9f), kit.lit, c.Scaled(0.9f), {1.0f, 0.38f, 0.4f},
                  Euler(0.0f, 30.0f, 90.0f));
            break;
        case PropKind::GlowCrystal:
            for (int shard = 0; shard < 4; ++shard) {
                const float turn = 90.0f * static_cast<float>(shard) + 20.0f;
                Piece(prop, "Crystal", Mesh::Cone(4, 0.22f, 1.5f - 0.25f * static_cast<float>(shard)), kit.lit, c,
                      AngleAxis(turn, UP) * Vec3{0.0f, 0.6f, 0.22f}, AngleAxis(turn, UP) * Euler(22.0f, 0.0f, 0.0f),
                      1.2f);
            }
            {
                // One light in the accent colour serves all four shards. The braces keep its
                // variables out of the switch's scope, where a case added below could not jump
                // past them.
                Object& glow = Object::Create("Glow", &prop);
                glow.localPosition = {0.0f, 0.8f, 0.0f};
                auto& light = glow.Add<PointLight>();
                light.color = a;
                light.intensity = 1.2f;
                light.range = 5.0f;
            }
            break;
    }
}

EnergyWall& Wall(Object& parent, const char* name, Vec3 at, float length, bool across, WallPreset preset, Quat turn) {
    Object& wall = Object::Create(name, &parent);
    // `at` is the wall's foot, while the object sits at its middle, 1.3 m up. That lift is not
    // turned, so `turn` has to be about the upright axis for the foot to stay on `at`.
    wall.localPosition = at + Vec3{0.0f, WALL_HEIGHT * 0.5f, 0.0f};
    wall.localRotation = turn;
    const Vec3 size = across ? Vec3{length, WALL_HEIGHT, WALL_THICKNESS} : Vec3{WALL_THICKNESS, WALL_HEIGHT, length};
    wall.Add<BoxCollider>().size = size;
    // The visible sheet has 0.3 of the collider's thickness, 0.09 m against 0.3 m, so bodies stop
    // a little before the part they see.
    auto& sheet =
        wall.Add<MeshRenderer>(Mesh::Box(size * Vec3{across ? 1.0f : 0.3f, 1.0f, across ? 0.3f : 1.0f}), nullptr);
    auto& glow = wall.Add<EnergyWall>();
    glow.preset = preset;
    glow.sheet = &sheet;
    const Vec3 rail = across ? Vec3{length, 0.12f, 0.14f} : Vec3{0.14f, 0.12f, length};
    // Heights count from the wall's middle: the lower rail rests on the ground, the upper one
    // straddles the top edge.
    for (float height : {-WALL_HEIGHT * 0.5f + 0.06f, WALL_HEIGHT * 0.5f}) {
        Object& edge = Object::Create("Edge", &wall);
        edge.localPosition = {0.0f, height, 0.0f};
        glow.edges.push_back(&edge.Add<MeshRenderer>(Mesh::Box(rail), nullptr));
    }
    // Posts every few metres, which the road's period holds a whole number of.
    const MeshRef post = Mesh::Box({0.16f, WALL_HEIGHT, 0.16f});
    constexpr float POST_SPACING = 4.0f;
    // Starts half a spacing in: a 12 m wall gets posts at -4, 0 and 4, an 86 m wall gets 21 from
    // -41 to 39. Ten spacings make one 40 m loop, so posts land where others stood when the map
    // shifts.
    for (float along = -length * 0.5f + POST_SPACING * 0.5f; along < length * 0.5f; along += POST_SPACING) {
        Object& upright = Object::Create("Post", &wall);
        upright.localPosition = across ? Vec3{along, 0.0f, 0.0f} : Vec3{0.0f, 0.0f, along};
        glow.edges.push_back(&upright.Add<MeshRenderer>(post, nullptr));
    }
    return glow;
}

} // namespace ostras::scenery
