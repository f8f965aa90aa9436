#include "scenes/actors/MainMap.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/stage/DarkGroundSetup.h"
#include "game/stage/StageManager.h"

namespace ostras {
namespace {

constexpr float TILE = 2.0f;
constexpr float WALL_HEIGHT = 2.6f;
constexpr float WALL_THICKNESS = 0.3f;

/// Variation from a place on the road that repeats with the road itself, so that the loop shows no seam.
float Jitter(int x, int z) {
    const int period = static_cast<int>(ChapterLook::LOOP_LENGTH / TILE);
    z = ((z % period) + period) % period;
    uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(z) * 19349663u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

/// The materials the scenery shares, made once a build.
struct Kit {
    MaterialRef lit = Material::Create(ShaderKind::Lit);
    MaterialRef unlit = Material::Create(ShaderKind::Unlit);
};

MeshRenderer& Piece(Object& parent, const char* name, MeshRef mesh, const MaterialRef& material, Color color, Vec3 at,
                    Quat turn = NO_ROTATION, float glow = 0.0f) {
    Object& piece = Object::Create(name, &parent);
    piece.localPosition = at;
    piece.localRotation = turn;
    auto& renderer = piece.Add<MeshRenderer>(std::move(mesh), material);
    renderer.SetColor("color", color);
    if (glow > 0.0f) renderer.SetFloat("glow", glow);
    return renderer;
}

void Flame(Object& parent, const Kit& kit, Color color, Vec3 at, float size) {
    Piece(parent, "Flame", Mesh::Prism(4, 0.3f * size, 0.08f * size, 0.5f * size), kit.unlit, color, at);
    Object& glow = Object::Create("Glow", &parent);
    glow.localPosition = at + Vec3{0.0f, 0.3f, 0.0f};
    auto& light = glow.Add<PointLight>();
    light.color = color;
    light.intensity = 1.5f;
    light.range = 7.0f;
}

/// One prop of a row, standing at `at` on the side `side` (−1 left, +1 right) of the road.
void Prop(Object& parent, const Kit& kit, const ChapterPropDef& def, Vec3 at, float side, float jitter) {
    Object& prop = Object::Create("Prop", &parent);
    prop.localPosition = at;
    prop.localRotation = AngleAxis(360.0f * jitter, UP);
    const float s = def.scale * (0.85f + 0.3f * jitter);
    prop.localScale = {s, s, s};
    const Color c = def.color;
    const Color a = def.accent;
    switch (def.kind) {
        case PropKind::TorchPillar:
            Piece(prop, "Plinth", Mesh::Box({0.95f, 0.4f, 0.95f}), kit.lit, c.Scaled(0.8f), {0.0f, 0.2f, 0.0f});
            Piece(prop, "Column", Mesh::Prism(4, 0.5f, 0.4f, 3.2f), kit.lit, c, {0.0f, 1.7f, 0.0f});
            Flame(prop, kit, a, {0.0f, 3.55f, 0.0f}, 1.0f);
            break;
        case PropKind::Gravestone:
            Piece(prop, "Stone", Mesh::Box({0.7f, 1.1f, 0.22f}), kit.lit, c, {0.0f, 0.5f, 0.0f},
                  Euler(-8.0f + 16.0f * jitter, 90.0f * side, 6.0f * side));
            Piece(prop, "Mound", Mesh::Prism(6, 0.55f, 0.35f, 0.2f), kit.lit, c.Scaled(0.6f), {0.0f, 0.1f, 0.3f});
            Piece(prop, "Wisp", Mesh::Sphere(0.08f, 0), kit.unlit, a, {0.0f, 1.3f, 0.0f});
            break;
        case PropKind::BoneSpire:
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
            Piece(prop, "Stem", Mesh::Cylinder(6, 0.14f, 1.0f), kit.lit, Color::Hex(0xb8aca0), {0.0f, 0.5f, 0.0f});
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

/// A glowing barrier `length` long along Z (or X when `across`), its solid collider and its bright edges.
EnergyWall& Wall(Object& parent, const char* name, Vec3 at, float length, bool across, WallPreset preset) {
    Object& wall = Object::Create(name, &parent);
    wall.localPosition = at + Vec3{0.0f, WALL_HEIGHT * 0.5f, 0.0f};
    const Vec3 size = across ? Vec3{length, WALL_HEIGHT, WALL_THICKNESS} : Vec3{WALL_THICKNESS, WALL_HEIGHT, length};
    wall.Add<BoxCollider>().size = size;
    auto& sheet =
        wall.Add<MeshRenderer>(Mesh::Box(size * Vec3{across ? 1.0f : 0.3f, 1.0f, across ? 0.3f : 1.0f}), nullptr);
    auto& glow = wall.Add<EnergyWall>();
    glow.preset = preset;
    glow.sheet = &sheet;
    const Vec3 rail = across ? Vec3{length, 0.12f, 0.14f} : Vec3{0.14f, 0.12f, length};
    for (float height : {-WALL_HEIGHT * 0.5f + 0.06f, WALL_HEIGHT * 0.5f}) {
        Object& edge = Object::Create("Edge", &wall);
        edge.localPosition = {0.0f, height, 0.0f};
        glow.edges.push_back(&edge.Add<MeshRenderer>(Mesh::Box(rail), nullptr));
    }
    // Posts every few metres, which the road's period holds a whole number of.
    const MeshRef post = Mesh::Box({0.16f, WALL_HEIGHT, 0.16f});
    constexpr float POST_SPACING = 4.0f;
    for (float along = -length * 0.5f + POST_SPACING * 0.5f; along < length * 0.5f; along += POST_SPACING) {
        Object& upright = Object::Create("Post", &wall);
        upright.localPosition = across ? Vec3{along, 0.0f, 0.0f} : Vec3{0.0f, 0.0f, along};
        glow.edges.push_back(&upright.Add<MeshRenderer>(post, nullptr));
    }
    return glow;
}

Object& Point(Object& parent, const char* name, Vec3 at) {
    Object& point = Object::Create(name, &parent);
    point.localPosition = at;
    return point;
}

} // namespace

void MapScenery::OnStart() {
    StageManager* stage = StageManager::Instance.Get();
    if (!stage) return;
    stage->OnStageChanged.Subscribe(this, [this](int, int) {
        const StageManager* manager = StageManager::Instance.Get();
        const ChapterDataSO* chapter = manager ? manager->CurrentChapterData() : nullptr;
        if (chapter && chapter->place != _place) {
            Show(chapter->look);
            _place = chapter->place;
        }
    });
}

void MapScenery::Show(const ChapterLook& look) {
    if (!scenery) return;
    for (int index = scenery->ChildCount() - 1; index >= 0; --index) Destroy(scenery->Child(index), 0.0);
    Object& root = Object::Create("Place", scenery.Get());
    const Kit kit;

    // The road's tiles: bevelled slabs, each a shade of its own that the road repeats every loop.
    const MeshRef tile = Mesh::Prism(4, (TILE - 0.1f) * 0.7071f, (TILE - 0.1f) * 0.7071f * 0.93f, 0.24f);
    const int across = static_cast<int>(MainMap::HALF_WIDTH * 2.0f / TILE);
    const int along = static_cast<int>(MainMap::GROUND_HALF_LENGTH * 2.0f / TILE);
    for (int x = 0; x < across; ++x)
        for (int z = 0; z < along; ++z) {
            const Vec3 at{MainMap::CENTER_X - MainMap::HALF_WIDTH + TILE * (static_cast<float>(x) + 0.5f), -0.12f,
                          -MainMap::GROUND_HALF_LENGTH + TILE * (static_cast<float>(z) + 0.5f)};
            const float shade = Jitter(x, z);
            Piece(root, "Tile", tile, kit.lit,
                  Lerp(look.groundColor, look.groundAccent, shade).Scaled(0.9f + 0.2f * shade), at);
        }
    // Rows of props on both sides, each repeating within a loop.
    for (const ChapterPropDef& row : look.props) {
        const int count = static_cast<int>(MainMap::GROUND_HALF_LENGTH * 2.0f / row.spacing);
        for (int index = 0; index <= count; ++index) {
            const float z = -MainMap::GROUND_HALF_LENGTH + row.phase + row.spacing * static_cast<float>(index);
            if (z > MainMap::GROUND_HALF_LENGTH) break;
            const int step = static_cast<int>(std::lround(z / row.spacing));
            for (float side : {-1.0f, 1.0f})
                Prop(root, kit, row, {MainMap::CENTER_X + side * row.across, 0.0f, z}, side,
                     Jitter(static_cast<int>(side * 7.0f) + static_cast<int>(row.kind) * 13, step));
        }
    }
    if (outerGround)
        if (auto* renderer = outerGround->Get<MeshRenderer>()) renderer->SetColor("color", look.outerColor);
    for (const Ref<EnergyWall>& wall : walls)
        if (wall) {
            wall->preset = look.wallPreset;
            wall->ApplyPreset();
        }
    if (air) {
        air->background = look.background;
        air->fogColor = look.fogColor;
        air->fogStart = look.fogStart;
        air->fogEnd = look.fogEnd;
        air->skyAmbient = look.skyAmbient;
        air->groundAmbient = look.groundAmbient;
    }
}

std::vector<CameraPreset> MainMapCameraPresets() {
    // Nearer and lower than the game's defaults, so that the fighters fill the screen and the road shows ahead.
    return {{"Classic", {0.0f, 9.5f, -8.0f}, 47.0f, 180.0f},
            {"Cinematic", {0.0f, 7.0f, -7.0f}, 38.0f, 150.0f},
            {"Top-Down", {0.0f, 15.0f, -3.0f}, 70.0f, 180.0f}};
}

MainMap BuildMainMap(const ChapterLook& look) {
    MainMap map;
    Physics::SetGroundLevel(0.0f);
    const float halfLength = MainMap::GROUND_HALF_LENGTH;
    const float x = MainMap::CENTER_X;

    Object& air = Object::Create("Environment");
    map.air = &air.Add<Environment>();
    Object& sun = Object::Create("Sun");
    sun.localRotation = Euler(50.0f, 215.0f, 0.0f);
    map.sun = &sun.Add<Light>();

    Object& parent = Object::Create("Map");
    map.mapParent = &parent;
    Object& outer = Object::Create("Outer ground", &parent);
    outer.localPosition = {x, -0.14f, 0.0f};
    outer.Add<MeshRenderer>(Mesh::Quad(80.0f, halfLength * 2.0f), nullptr);
    outer.Add<DarkGroundSetup>().groundColor = look.outerColor;

    Object& walkable = Object::Create("Walkable", &parent);
    map.navMesh = &walkable.Add<NavMeshSurface>();
    map.navMesh->agentRadius = 0.5f;
    map.navMesh->AddWalkable({x, -0.05f, 0.0f}, {MainMap::HALF_WIDTH * 2.0f, 0.1f, halfLength * 2.0f});
    map.navMesh->Build();

    Object& sceneryRoot = Object::Create("Scenery", &parent);
    auto& scenery = parent.Add<MapScenery>();
    map.scenery = &scenery;
    scenery.scenery = &sceneryRoot;
    scenery.outerGround = &outer;
    scenery.air = map.air;
    const float edge = MainMap::HALF_WIDTH + WALL_THICKNESS * 0.5f;
    scenery.walls.push_back(
        &Wall(parent, "Wall left", {x - edge, 0.0f, 0.0f}, halfLength * 2.0f, false, look.wallPreset));
    scenery.walls.push_back(
        &Wall(parent, "Wall right", {x + edge, 0.0f, 0.0f}, halfLength * 2.0f, false, look.wallPreset));

    // The arena lies behind the first loop trigger, clear of it and of the boundary: the boss 16 m behind it, the hero
    // 10 m behind the boss.
    map.spawnPoint = &Point(parent, "Start", {x, 0.0f, 0.0f});
    map.bossMarker = &Point(parent, "Boss marker", {x, 0.0f, -4.0f});
    map.playerMarker = &Point(parent, "Player marker", {x, 0.0f, 6.0f});
    EnergyWall& front =
        Wall(parent, "Arena front", {x, 0.0f, -12.0f}, MainMap::HALF_WIDTH * 2.0f, true, WallPreset::Red);
    EnergyWall& back = Wall(parent, "Arena back", {x, 0.0f, 14.0f}, MainMap::HALF_WIDTH * 2.0f, true, WallPreset::Red);
    map.wallFront = &front.Owner();
    map.wallBack = &back.Owner();
    map.wallFront->SetActive(false);
    map.wallBack->SetActive(false);

    Object& boundary = Object::Create("Boundary", &parent);
    boundary.localPosition = {x, 1.5f, halfLength - 1.0f};
    auto& boundaryBox = boundary.Add<BoxCollider>();
    boundaryBox.size = {MainMap::HALF_WIDTH * 2.0f, 3.0f, 2.0f};
    boundaryBox.isTrigger = true;
    map.boundary = &boundary.Add<MapBoundary>();
    map.boundary->spawnPoint = map.spawnPoint;

    Object& loop = Object::Create("Loop trigger");
    loop.localPosition = {x, 1.5f, MainMap::LOOP_TRIGGER_Z};
    auto& loopBox = loop.Add<BoxCollider>();
    loopBox.size = {MainMap::HALF_WIDTH * 2.0f, 3.0f, 2.0f};
    loopBox.isTrigger = true;
    map.loopTrigger = &loop.Add<MapLoopTrigger>();
    map.loopTrigger->mapParent = &parent;
    map.loopTrigger->loopDistance = ChapterLook::LOOP_LENGTH;

    Object& eye = Object::Create("Camera");
    auto& camera = eye.Add<Camera>();
    camera.fieldOfView = 45.0f;
    camera.farClip = 120.0f;
    map.camera = &eye.Add<CameraController>();
    map.camera->presets = MainMapCameraPresets();
    eye.localPosition = Vec3{x, 0.0f, 0.0f} + AngleAxis(180.0f, UP) * map.camera->presets.front().offset;

    scenery.Show(look);
    return map;
}

} // namespace ostras
