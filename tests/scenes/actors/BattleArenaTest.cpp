#include "scenes/actors/BattleArena.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/navigation/NavMesh.h"
#include "engine/scene/Engine.h"
#include "engine/services/Services.h"

namespace ostras {
namespace {

/// The arena's walkable ground ends at its walls, whichever way one walks, so that a god steering by the mesh meets
/// the edge there and nobody walks out.
TEST(BattleArena, TheMeshEndsAtTheWallsEveryWay) {
    Services::Install({});
    constexpr float RADIUS = 12.0f;
    const BattleArena arena = BuildBattleArena(ArenaLook{}, RADIUS);
    ASSERT_NE(arena.navMesh, nullptr);
    ASSERT_TRUE(arena.navMesh->IsBuilt());
    for (float yaw = 0.0f; yaw < 360.0f; yaw += 15.0f) {
        const Vec3 away = AngleAxis(yaw, UP) * Vec3{0.0f, 0.0f, 1.0f};
        const NavMeshHit hit = NavMesh::Raycast(ZERO, away * (RADIUS * 2.0f));
        // A side stands RADIUS from the middle, a corner RADIUS / cos(22.5°) from it; the agents keep 0.5 m off.
        const float wall = RADIUS / std::cos((std::fmod(yaw + 22.5f, 45.0f) - 22.5f) * DEG_TO_RAD);
        EXPECT_TRUE(hit.blocked) << "yaw " << yaw;
        EXPECT_LE(hit.distance, wall) << "yaw " << yaw;
        EXPECT_GE(hit.distance, wall - 1.2f) << "yaw " << yaw;
    }
    // Outside the walls the nearest walkable point is back inside them.
    const auto nearest = NavMesh::FindNearest({0.0f, 0.0f, RADIUS + 1.5f}, 3.0f);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_LT(nearest->z, RADIUS);
    Engine::Shutdown();
}

} // namespace
} // namespace ostras
