#pragma once

#include <vector>

#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/Environment.h"
#include "engine/render/Lights.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/stage/CameraController.h"
#include "game/stage/EnergyWall.h"
#include "game/stage/MapBoundary.h"
#include "game/stage/MapLoopTrigger.h"
#include "rules/stage/ChapterLook.h"

/// The main map as the play scene stands it up: a road 12 m wide along X = 100 that repeats every 40 m, walled in
/// by energy walls, with the scenery of the chapter's place beside it. Under `mapParent`, and carried ahead with it
/// by the loop trigger, lie the ground and its navigation mesh (86 m of it, from 23 m ahead of the trigger to 63 m
/// behind it), the scenery, the side walls, the boss arena's two markers and two walls, the boundary behind the
/// start and the start point itself. The loop trigger, the light, the air and the camera stand outside it.
namespace ostras {

/// Builds the ground, walls and props of a place under the map, again each time the place changes.
class MapScenery : public Component {
public:
    Ref<Object> scenery;
    Ref<Object> outerGround;
    std::vector<Ref<EnergyWall>> walls;
    Ref<Environment> air;

    /// Puts the place's look up in place of the last one.
    void Show(const ChapterLook& look);
    const std::string& Place() const { return _place; }

private:
    void OnStart() override;

    std::string _place;
};

struct MainMap {
    static constexpr float CENTER_X = 100.0f;
    static constexpr float HALF_WIDTH = 6.0f;
    /// Where the first loop trigger stands, and how far the ground reaches from the map's origin either way.
    static constexpr float LOOP_TRIGGER_Z = -20.0f;
    static constexpr float GROUND_HALF_LENGTH = 43.0f;

    Object* mapParent = nullptr;
    MapLoopTrigger* loopTrigger = nullptr;
    MapBoundary* boundary = nullptr;
    Object* spawnPoint = nullptr;
    /// The boss arena: where hero and boss stand, and the walls that close it while a fight runs (hidden until then).
    Object* playerMarker = nullptr;
    Object* bossMarker = nullptr;
    Object* wallFront = nullptr;
    Object* wallBack = nullptr;
    NavMeshSurface* navMesh = nullptr;
    MapScenery* scenery = nullptr;
    Light* sun = nullptr;
    Environment* air = nullptr;
    CameraController* camera = nullptr;
};

/// The map's camera presets: the game's three, turned to look down the road the hero runs, so that what comes
/// shows ahead of him.
std::vector<CameraPreset> MainMapCameraPresets();

/// Stands the map up with `look` and its first chapter's light.
MainMap BuildMainMap(const ChapterLook& look);

} // namespace ostras
