/*
 * Stands up the play scene's road and redresses it when the chapter moves to another place.
 * BuildMainMap makes the lasting objects, wires the outer ground, side walls and air into
 * MapScenery, and calls Show last, since Show skips whatever is not wired yet. From then on a
 * stage change drives Show, which clears and rebuilds the tiles and props but only recolours the
 * rest. The returned MainMap holds bare pointers, good as long as the scene keeps those objects.
 */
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
#include "scenes/actors/Scenery.h"

namespace ostras {
namespace {

constexpr float TILE = scenery::TILE;

/// Variation from a place on the road that repeats with the road itself, so that the loop shows no seam.
float Jitter(int x, int z) {
    // A 40 m loop over 2 m tiles gives a period of 20, so tiles 3 and 23 get the same value. A
    // loop length that is no whole number of tiles would be cut short here and the colours would
    // jump at the seam.
    const int period = static_cast<int>(ChapterLook::LOOP_LENGTH / TILE);
    // The remainder of a negative number is negative in C++, hence the second fold: -5 gives -5,
    // then 15.
    z = ((z % period) + period) % period;
    uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(z) * 19349663u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

Object& Point(Object& parent, const char* name, Vec3 at) {
    Object& point = Object::Create(name, &parent);
    point.localPosition = at;
    return point;
}

} // namespace

// Without a StageManager nothing is subscribed, and the map keeps the look it was built with. The
// handler compares places, so a new stage in the same place costs no rebuild.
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
    // Counting down keeps the indices still to come valid even if a destroyed child leaves the
    // list at once. The new root is created after this loop, or it would be destroyed too.
    for (int index = scenery->ChildCount() - 1; index >= 0; --index) Destroy(scenery->Child(index), 0.0);
    Object& root = Object::Create("Place", scenery.Get());
    const scenery::Kit kit;

    // The road's tiles: bevelled slabs, each a shade of its own that the road repeats every loop.
    const MeshRef tile = Mesh::Prism(4, (TILE - 0.1f) * 0.7071f, (TILE - 0.1f) * 0.7071f * 0.93f, 0.24f);
    // 12 m by 86 m gives 6 by 43 slabs, with centres from x 95 to 105 and z -42 to 42. Each is
    // 0.24 m thick and centred at -0.12, which puts its top at ground level 0.
    const int across = static_cast<int>(MainMap::HALF_WIDTH * 2.0f / TILE);
    const int along = static_cast<int>(MainMap::GROUND_HALF_LENGTH * 2.0f / TILE);
    for (int x = 0; x < across; ++x)
        for (int z = 0; z < along; ++z) {
            const Vec3 at{MainMap::CENTER_X - MainMap::HALF_WIDTH + TILE * (static_cast<float>(x) + 0.5f), -0.12f,
                          -MainMap::GROUND_HALF_LENGTH + TILE * (static_cast<float>(z) + 0.5f)};
            const float shade = Jitter(x, z);
            scenery::Piece(root, "Tile", tile, kit.lit,
                           Lerp(look.groundColor, look.groundAccent, shade).Scaled(0.9f + 0.2f * shade), at);
        }
    // Rows of props on both sides, each repeating within a loop.
    for (const ChapterPropDef& row : look.props) {
        // The spacing must be above 0, as it divides here and below. With spacing 8 and phase 7,
        // count is 10, and the last index would land at z 44, past the ground's end at 43, so the
        // break drops it.
        const int count = static_cast<int>(MainMap::GROUND_HALF_LENGTH * 2.0f / row.spacing);
        for (int index = 0; index <= count; ++index) {
            const float z = -MainMap::GROUND_HALF_LENGTH + row.phase + row.spacing * static_cast<float>(index);
            if (z > MainMap::GROUND_HALF_LENGTH) break;
            const int step = static_cast<int>(std::lround(z / row.spacing));
            for (float side : {-1.0f, 1.0f})
                scenery::Prop(root, kit, row, {MainMap::CENTER_X + side * row.across, 0.0f, z}, side,
                              Jitter(static_cast<int>(side * 7.0f) + static_cast<int>(row.kind) * 13, step));
        }
    }
    if (outerGround)
        if (auto* renderer = outerGround->Get<MeshRenderer>()) renderer->SetColor("color", look.outerColor);
    // The arena's front and back walls are not in this list, so they stay red in every place.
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
    // Lies 0.14 m below the slab tops, so it shows in the 0.1 m gaps between slabs without
    // covering them.
    outer.localPosition = {x, -0.14f, 0.0f};
    outer.Add<MeshRenderer>(Mesh::Quad(80.0f, halfLength * 2.0f), nullptr);
    outer.Add<DarkGroundSetup>().groundColor = look.outerColor;

    Object& walkable = Object::Create("Walkable", &parent);
    map.navMesh = &walkable.Add<NavMeshSurface>();
    map.navMesh->agentRadius = 0.5f;
    map.navMesh->AddWalkable({x, -0.05f, 0.0f}, {MainMap::HALF_WIDTH * 2.0f, 0.1f, halfLength * 2.0f});
    // Comes after the radius and the walkable box, which the mesh is built from. The box's top is
    // at 0, level with the slabs.
    map.navMesh->Build();

    Object& sceneryRoot = Object::Create("Scenery", &parent);
    // The local name hides nothing in `scenery::Wall`, because a name before `::` is looked up
    // among namespaces and types only. The component sits on the map parent and clears just the
    // "Scenery" child, so walls and markers survive a rebuild.
    auto& scenery = parent.Add<MapScenery>();
    map.scenery = &scenery;
    scenery.scenery = &sceneryRoot;
    scenery.outerGround = &outer;
    scenery.air = map.air;
    // Half a wall's thickness beyond the road's edge: 6.15 m from the centre, so the inner faces
    // stand exactly at x 94 and 106.
    const float edge = MainMap::HALF_WIDTH + scenery::WALL_THICKNESS * 0.5f;
    scenery.walls.push_back(
        &scenery::Wall(parent, "Wall left", {x - edge, 0.0f, 0.0f}, halfLength * 2.0f, false, look.wallPreset));
    scenery.walls.push_back(
        &scenery::Wall(parent, "Wall right", {x + edge, 0.0f, 0.0f}, halfLength * 2.0f, false, look.wallPreset));

    // The arena lies behind the first loop trigger, clear of it and of the boundary: the boss 16 m behind it, the hero
    // 10 m behind the boss.
    map.spawnPoint = &Point(parent, "Start", {x, 0.0f, 0.0f});
    map.bossMarker = &Point(parent, "Boss marker", {x, 0.0f, -4.0f});
    map.playerMarker = &Point(parent, "Player marker", {x, 0.0f, 6.0f});
    EnergyWall& front =
        scenery::Wall(parent, "Arena front", {x, 0.0f, -12.0f}, MainMap::HALF_WIDTH * 2.0f, true, WallPreset::Red);
    EnergyWall& back =
        scenery::Wall(parent, "Arena back", {x, 0.0f, 14.0f}, MainMap::HALF_WIDTH * 2.0f, true, WallPreset::Red);
    map.wallFront = &front.Owner();
    map.wallBack = &back.Owner();
    map.wallFront->SetActive(false);
    map.wallBack->SetActive(false);

    Object& boundary = Object::Create("Boundary", &parent);
    // The box is 2 m deep, so it fills z 41 to 43 and ends flush with the ground.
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
    // Must equal the period Jitter repeats with. When the hero reaches z -20, a 40 m shift moves
    // the ground from -43..43 to -83..3, which leaves 23 m of road behind him.
    map.loopTrigger->loopDistance = ChapterLook::LOOP_LENGTH;

    Object& eye = Object::Create("Camera");
    auto& camera = eye.Add<Camera>();
    camera.fieldOfView = 45.0f;
    camera.farClip = 120.0f;
    map.camera = &eye.Add<CameraController>();
    map.camera->presets = MainMapCameraPresets();
    // Uses the first preset, so the list must not be empty. Its offset of 8 m back turns to z +8,
    // behind a hero who runs towards -Z: the camera starts at (100, 9.5, 8).
    eye.localPosition = Vec3{x, 0.0f, 0.0f} + AngleAxis(180.0f, UP) * map.camera->presets.front().offset;

    scenery.Show(look);
    return map;
}

} // namespace ostras
