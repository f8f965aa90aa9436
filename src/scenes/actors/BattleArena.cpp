#include "scenes/actors/BattleArena.h"

#include <cmath>
#include <cstdint>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/stage/DarkGroundSetup.h"
#include "game/stage/EnergyWall.h"
#include "scenes/actors/Scenery.h"

namespace ostras {
namespace {

constexpr int SIDES = 8;
/// Half the angle one side of the octagon spans, in degrees.
constexpr float HALF_SIDE_DEGREES = 180.0f / SIDES;

/// A shade in 0..1 that each tile or prop keeps from one build to the next.
float Shade(int a, int b) {
    uint32_t h = (static_cast<uint32_t>(a) * 73856093u) ^ (static_cast<uint32_t>(b) * 19349663u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

/// Whether a point of the ground plane lies inside the octagon whose sides stand `apothem` from the middle.
bool InsideOctagon(float x, float z, float apothem) {
    for (int side = 0; side < SIDES; ++side) {
        const float angle = 360.0f / SIDES * static_cast<float>(side) * DEG_TO_RAD;
        if (x * std::sin(angle) + z * std::cos(angle) > apothem) return false;
    }
    return true;
}

Object& Point(Object& parent, const char* name, Vec3 at, float yaw) {
    Object& point = Object::Create(name, &parent);
    point.localPosition = at;
    point.localRotation = AngleAxis(yaw, UP);
    return point;
}

void Floor(Object& root, const ChapterLook& place, float radius, const scenery::Kit& kit) {
    const float tile = scenery::TILE;
    const MeshRef slab = Mesh::Prism(4, (tile - 0.1f) * 0.7071f, (tile - 0.1f) * 0.7071f * 0.93f, 0.24f);
    const int reach = static_cast<int>(std::ceil(radius / tile));
    for (int x = -reach; x < reach; ++x)
        for (int z = -reach; z < reach; ++z) {
            const float cx = tile * (static_cast<float>(x) + 0.5f);
            const float cz = tile * (static_cast<float>(z) + 0.5f);
            if (!InsideOctagon(cx, cz, radius + tile * 0.25f)) continue;
            const float shade = Shade(x, z);
            scenery::Piece(root, "Tile", slab, kit.lit,
                           Lerp(place.groundColor, place.groundAccent, shade).Scaled(0.9f + 0.2f * shade),
                           {cx, -0.12f, cz});
        }
    // Each row of props stands in a ring outside the walls, `spacing` metres apart along it.
    for (const ChapterPropDef& row : place.props) {
        const float ring = std::max(row.across, radius + 1.5f);
        const int count = std::max(4, static_cast<int>(2.0f * PI * ring / row.spacing));
        for (int index = 0; index < count; ++index) {
            const float yaw =
                360.0f * (static_cast<float>(index) + row.phase / row.spacing) / static_cast<float>(count);
            const Vec3 at = AngleAxis(yaw, UP) * Vec3{0.0f, 0.0f, ring};
            scenery::Prop(root, kit, row, at, index % 2 == 0 ? -1.0f : 1.0f,
                          Shade(index + 31 * static_cast<int>(row.kind), 7));
        }
    }
}

} // namespace

BattleArena BuildBattleArena(const ArenaLook& look, float radius) {
    BattleArena arena;
    arena.radius = radius;
    Physics::SetGroundLevel(0.0f);
    const ChapterLook& place = look.place;

    Object& airObject = Object::Create("Environment");
    arena.air = &airObject.Add<Environment>();
    arena.air->background = place.background;
    arena.air->fogColor = place.fogColor;
    // The arena is seen whole: the fog starts past its far wall.
    arena.air->fogStart = std::max(place.fogStart, radius + 6.0f);
    arena.air->fogEnd = std::max(place.fogEnd, radius * 2.0f + 12.0f);
    arena.air->skyAmbient = place.skyAmbient;
    arena.air->groundAmbient = place.groundAmbient;
    Object& sun = Object::Create("Sun");
    sun.localRotation = Euler(50.0f, 215.0f, 0.0f);
    arena.sun = &sun.Add<Light>();
    arena.sun->color = look.lightColor;
    arena.sun->intensity = look.lightIntensity;

    Object& root = Object::Create("Arena");
    arena.center = &Point(root, "Center", {0.0f, 0.0f, 0.0f}, 0.0f);
    // Near enough for the camera behind the hero to show the boss whole from the first frame.
    arena.playerSpawn = &Point(root, "Player spawn", {0.0f, 0.0f, -3.5f}, ARENA_HERO_YAW);
    arena.bossSpawn = &Point(root, "Boss spawn", {0.0f, 0.0f, 2.5f}, ARENA_HERO_YAW + 180.0f);

    Object& outer = Object::Create("Outer ground", &root);
    outer.localPosition = {0.0f, -0.14f, 0.0f};
    outer.Add<MeshRenderer>(Mesh::Quad(radius * 8.0f, radius * 8.0f), nullptr);
    outer.Add<DarkGroundSetup>().groundColor = place.outerColor;

    // The walkable octagon is a square reaching past every corner, cut back to the walls by a block beyond each side,
    // so that the mesh's edge stands along the walls.
    Object& walkable = Object::Create("Walkable", &root);
    arena.navMesh = &walkable.Add<NavMeshSurface>();
    arena.navMesh->agentRadius = 0.5f;
    arena.navMesh->AddWalkable({0.0f, -0.05f, 0.0f}, {radius * 3.0f, 0.1f, radius * 3.0f});
    for (int side = 0; side < SIDES; ++side) {
        const Quat turn = AngleAxis(360.0f / SIDES * static_cast<float>(side), UP);
        arena.navMesh->AddObstacle(turn * Vec3{0.0f, 1.0f, radius * 1.5f}, {radius * 4.0f, 2.0f, radius}, turn);
    }
    arena.navMesh->Build();

    const scenery::Kit kit;
    Object& ground = Object::Create("Scenery", &root);
    Floor(ground, place, radius, kit);
    const float sideLength = 2.0f * radius * std::tan(HALF_SIDE_DEGREES * DEG_TO_RAD);
    for (int side = 0; side < SIDES; ++side) {
        const float yaw = 360.0f / SIDES * static_cast<float>(side);
        const Vec3 at = AngleAxis(yaw, UP) * Vec3{0.0f, 0.0f, radius + scenery::WALL_THICKNESS * 0.5f};
        scenery::Wall(root, "Wall", at, sideLength + scenery::WALL_THICKNESS, true, place.wallPreset,
                      AngleAxis(yaw, UP));
    }

    Object& eye = Object::Create("Camera");
    auto& camera = eye.Add<Camera>();
    camera.fieldOfView = 45.0f;
    camera.farClip = 120.0f;
    arena.camera = &eye.Add<CameraController>();
    // Higher and farther back than on the road, and looking over the hero rather than at it, so that the boss and the
    // far walls show below the overlay's bars; the hero faces north, so the camera stands south of it.
    arena.camera->presets = {{"Classic", {0.0f, 12.0f, -11.0f}, 40.0f, 0.0f},
                             {"Cinematic", {0.0f, 8.0f, -9.0f}, 36.0f, -30.0f},
                             {"Top-Down", {0.0f, 17.0f, -4.0f}, 70.0f, 0.0f}};
    const CameraPreset& first = arena.camera->presets.front();
    eye.localPosition = arena.playerSpawn->Position() + AngleAxis(first.rotationY, UP) * first.offset;
    return arena;
}

} // namespace ostras
