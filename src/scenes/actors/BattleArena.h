#pragma once

#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/Environment.h"
#include "engine/render/Lights.h"
#include "engine/scene/Object.h"
#include "game/stage/CameraController.h"
#include "rules/stage/ArenaLook.h"

/// The walled floor a fight away from the main map is fought on: the dungeons' and the pantheon's. An octagon of
/// tiles around the world's origin whose sides stand `radius` metres from the middle, closed by glowing walls that
/// the hero cannot pass, with its navigation mesh reaching exactly to the walls (so that a mesh ray meets an edge
/// there), the look's props in a ring outside, its sun and air, and a camera that follows whoever the scene sets.
/// The hero stands 3.5 m south of the middle facing north, the boss 2.5 m north of it facing the hero, both in the
/// camera's view from the first frame.
namespace ostras {

struct BattleArena {
    Object* center = nullptr;
    Object* playerSpawn = nullptr;
    Object* bossSpawn = nullptr;
    NavMeshSurface* navMesh = nullptr;
    Light* sun = nullptr;
    Environment* air = nullptr;
    CameraController* camera = nullptr;
    float radius = 0.0f;
};

/// The yaw, in degrees from +Z, that the hero faces at the arena's spawn.
inline constexpr float ARENA_HERO_YAW = 0.0f;

/// Stands the arena up in `look`, `radius` metres from the middle to each wall.
BattleArena BuildBattleArena(const ArenaLook& look, float radius);

} // namespace ostras
