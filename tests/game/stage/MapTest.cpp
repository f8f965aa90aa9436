/*
 * Steps the engine by hand to check three parts of the map that answer to an object tagged
 * "Player": a trigger that carries the map onward, a boundary that returns the hero to a start
 * point, and a wall that glows brighter up close. Run moves the hero before each engine step, and
 * the recorded log tells how often a trigger fired.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/stage/EnergyWall.h"
#include "game/stage/MapBoundary.h"
#include "game/stage/MapLoopTrigger.h"

namespace ostras {
namespace {

constexpr double MAP_FRAME = 1.0 / 60.0;

class MapTest : public testing::Test {
protected:
    void TearDown() override { Engine::Shutdown(); }

    /// A hero tagged "Player", 1.8 m tall, standing at `feet`.
    static CharacterMover& Hero(Vec3 feet) {
        Object& hero = Object::Create("Hero");
        hero.tag = "Player";
        hero.localPosition = feet;
        auto& mover = hero.Add<CharacterMover>();
        mover.radius = 0.4f;
        mover.height = 1.8f;
        // Half the height, which puts the bottom of the body at the object's origin; that is why
        // `feet` can be used as its position.
        mover.center = {0.0f, 0.9f, 0.0f};
        return mover;
    }
    /// A box across the strip at `z`, 2 m deep.
    template <class T>
    static T& Gate(const char* name, float z) {
        Object& gate = Object::Create(name);
        gate.localPosition = {100.0f, 1.0f, z};
        gate.Add<BoxCollider>().size = {12.0f, 2.0f, 2.0f};
        // Added after the collider, which MapLoopTrigger switches to a trigger when it starts.
        return gate.Add<T>();
    }
    static void Run(CharacterMover& hero, Vec3 step, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            hero.Move(step);
            Engine::Step(MAP_FRAME);
        }
    }
};

TEST_F(MapTest, EachLoopCarriesTheMapAndItsTriggerFortyMetresOn) {
    log::Recording log;
    Object& map = Object::Create("Map");
    auto& loop = Gate<MapLoopTrigger>("Loop", -20.0f);
    loop.mapParent = map;
    auto& hero = Hero({100.0f, 0.0f, 0.0f});
    Engine::Step(MAP_FRAME);
    EXPECT_TRUE(loop.Owner().Get<BoxCollider>()->isTrigger) << "made a trigger when it starts";
    // Eighty metres at 0.25 m a frame: two loops.
    Run(hero, {0.0f, 0.0f, -0.25f}, 320);
    EXPECT_NEAR(hero.Owner().Position().z, -80.0f, 1.0e-3f) << "the trigger never stood in the way";
    // Each loop moves both by 40 m toward -Z: the map from 0 to -40 to -80, the trigger from -20
    // to -60 to -100.
    EXPECT_FLOAT_EQ(map.Position().z, -80.0f);
    EXPECT_FLOAT_EQ(loop.Owner().Position().z, -100.0f);
    EXPECT_EQ(log.Count("[MapLoop] Looped +40m"), 2);
    // Someone else walking in moves nothing.
    hero.Owner().tag = "Enemy";
    // These 25 m lead from -80 to -105, right through the trigger at -100.
    Run(hero, {0.0f, 0.0f, -0.25f}, 100);
    EXPECT_FLOAT_EQ(map.Position().z, -80.0f);
}

TEST_F(MapTest, TheBoundarySendsTheHeroBackToTheStartOnceInItsCooldown) {
    log::Recording log;
    Object& map = Object::Create("Map");
    map.localPosition = {0.0f, 0.0f, -40.0f};
    Object& start = Object::Create("Start", &map);
    // Its parent puts it at z = -40 in the world, so a return that used the local position would
    // miss the check below.
    start.localPosition = {100.0f, 0.0f, 0.0f};
    auto& boundary = Gate<MapBoundary>("Boundary", 0.5f);
    boundary.Owner().Get<BoxCollider>()->isTrigger = true;
    boundary.spawnPoint = start;
    auto& hero = Hero({100.0f, 0.0f, -4.0f});
    Engine::Step(MAP_FRAME);
    // Stops on the frame that logs the return, before further steps carry the hero away from the
    // start. Forty frames allow 10 m, and the boundary begins 3.5 m ahead.
    for (int frame = 0; frame < 40 && !log.Contains("[Map] Player looped back to start."); ++frame)
        Run(hero, {0.0f, 0.0f, 0.25f}, 1);
    EXPECT_EQ(log.Count("[Map] Player looped back to start."), 1);
    EXPECT_NEAR(Distance(hero.Owner().Position(), Vec3{100.0f, 0.0f, -40.0f}), 0.0f, 0.3f);
    EXPECT_TRUE(hero.IsEnabled()) << "switched back on after the move";
    // Back in 0.3 s later: the cooldown holds it.
    hero.SetEnabled(false);
    // Written while the mover is off, which is then switched on to carry on from here.
    hero.Owner().localPosition = {100.0f, 0.0f, -1.5f};
    hero.SetEnabled(true);
    for (int frame = 0; frame < 12; ++frame) Engine::Step(MAP_FRAME);
    // Six steps lead from -1.5 to 0, inside the boundary's span of -0.5 to 1.5.
    Run(hero, {0.0f, 0.0f, 0.25f}, 6);
    EXPECT_EQ(log.Count("[Map] Player looped back to start."), 1);
    // A second return would have put the hero near -40.
    EXPECT_GT(hero.Owner().Position().z, -3.0f);
}

TEST_F(MapTest, AnEnergyWallGlowsAsTheHeroComesNear) {
    Object& wall = Object::Create("Wall");
    wall.Add<MeshRenderer>(Mesh::Box({0.2f, 3.0f, 10.0f}), nullptr);
    wall.Add<BoxCollider>().size = {0.2f, 3.0f, 10.0f};
    auto& glow = wall.Add<EnergyWall>();
    glow.preset = WallPreset::Gold;
    Object& hero = Object::Create("Hero");
    hero.tag = "Player";
    hero.localPosition = {20.0f, 0.0f, 0.0f};
    Engine::Step(MAP_FRAME);
    EXPECT_FLOAT_EQ(glow.MainColor().a, 0.12f);
    EXPECT_EQ(wall.Get<MeshRenderer>()->material->Shader(), ShaderKind::Transparent);

    // 2.5 m from its face: a boost of 1.25.
    hero.localPosition = {2.6f, 0.0f, 0.0f};
    Engine::Step(MAP_FRAME);
    EXPECT_NEAR(glow.MainColor().a, 0.15f, 1.0e-5f);
    // Each value is its base times the boost: edge green 0.7 becomes 0.875, main alpha 0.12
    // becomes 0.15. Red passes 1 and must not be clamped.
    EXPECT_NEAR(glow.EdgeColor().r, 1.25f, 1.0e-5f);
    EXPECT_NEAR(glow.EdgeColor().g, 0.875f, 1.0e-5f);
    EXPECT_NEAR(glow.EdgeColor().b, 0.25f, 1.0e-5f);
    EXPECT_NEAR(glow.EdgeColor().a, 0.35f, 1.0e-5f);
    // Touching it doubles them; gone again, the base colours come back.
    hero.localPosition = {0.1f, 0.0f, 0.0f};
    Engine::Step(MAP_FRAME);
    EXPECT_NEAR(glow.MainColor().a, 0.24f, 1.0e-5f);
    EXPECT_NEAR(glow.EdgeColor().g, 1.4f, 1.0e-5f);
    hero.localPosition = {9.0f, 0.0f, 0.0f};
    Engine::Step(MAP_FRAME);
    // The boost has to start from the preset's colours every time; applied to the previous result,
    // it would leave the wall bright here.
    EXPECT_FLOAT_EQ(glow.MainColor().a, 0.12f);
    EXPECT_FLOAT_EQ(glow.EdgeColor().g, 0.7f);
}

} // namespace
} // namespace ostras
