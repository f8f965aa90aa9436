/*
 * Builds the main map and walks a capsule-shaped hero along it to check the endless road, its side
 * walls and its camera presets. The hero runs toward -Z; once it reaches the loop trigger, the map
 * parent and what hangs under it jump 40 m further the same way, so the road never ends. Each walk
 * is a series of mover steps with an engine frame after each, because the trigger and the map
 * react while the engine steps.
 */
#include "scenes/actors/MainMap.h"

#include <gtest/gtest.h>

#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

constexpr double FRAME = 1.0 / 60.0;

class MainMapTest : public testing::Test {
protected:
    // The map comes first because the hero is set on its spawn point. The capsule's centre at 0.9
    // is half its 1.8 height, which puts its feet at the object's own position.
    void SetUp() override {
        map = BuildMainMap(ChapterLook{});
        Object& hero = Object::Create("Hero");
        hero.tag = "Player";
        hero.localPosition = map.spawnPoint->Position();
        mover = &hero.Add<CharacterMover>();
        mover->radius = 0.4f;
        mover->height = 1.8f;
        mover->center = {0.0f, 0.9f, 0.0f};
        Engine::Step(FRAME);
    }
    void TearDown() override { Engine::Shutdown(); }

    /// Whether any trigger of the map reaches `point`.
    bool InATrigger(Vec3 point) const {
        for (const Collider* trigger : {static_cast<const Collider*>(map.loopTrigger->Owner().Get<BoxCollider>()),
                                        static_cast<const Collider*>(map.boundary->Owner().Get<BoxCollider>())})
            if (Distance(trigger->ClosestPoint(point), point) < 1.0f) return true;
        return false;
    }

    MainMap map;
    CharacterMover* mover = nullptr;
};

TEST_F(MainMapTest, WhatTheLoopCarriesIsUnderTheMapAndTheArenaLiesBehindTheTriggerClearOfIt) {
    for (Object* carried : {map.spawnPoint, map.playerMarker, map.bossMarker, map.wallFront, map.wallBack,
                            &map.navMesh->Owner(), &map.boundary->Owner()})
        EXPECT_TRUE(carried->IsChildOf(*map.mapParent)) << carried->name;
    // The trigger stands outside the parent that it moves and reaches it through its own
    // `mapParent` reference.
    EXPECT_FALSE(map.loopTrigger->Owner().IsChildOf(*map.mapParent));
    EXPECT_EQ(map.loopTrigger->mapParent.Get(), map.mapParent);
    EXPECT_FALSE(map.wallFront->ActiveSelf());
    EXPECT_FALSE(map.wallBack->ActiveSelf());
    const float trigger = map.loopTrigger->Owner().Position().z;
    for (Object* point : {map.spawnPoint, map.playerMarker, map.bossMarker}) {
        EXPECT_GT(point->Position().z, trigger) << point->name << " lies behind the trigger (the road runs to -Z)";
        EXPECT_FALSE(InATrigger(point->Position())) << point->name;
        EXPECT_TRUE(map.navMesh->FindNearest(point->Position(), 0.5f)) << point->name;
    }
    EXPECT_NEAR(Distance(map.playerMarker->Position(), map.bossMarker->Position()), 10.0f, 1.0e-4f);
}

TEST_F(MainMapTest, TheGroundReachesAheadAndBehindTheTriggerThroughEveryLoop) {
    for (int loop = 0; loop < 3; ++loop) {
        // Read afresh in each round, as the trigger doesn't hang under the map parent and its
        // place can't be taken from the parent's shift.
        const Vec3 trigger = map.loopTrigger->Owner().Position();
        // Along the whole road, from 21 m ahead of the trigger to 20 m behind it, across the strip.
        for (float along = -21.0f; along <= 20.0f; along += 1.0f)
            for (float across : {-5.0f, 0.0f, 5.0f})
                EXPECT_TRUE(map.navMesh->FindNearest({MainMap::CENTER_X + across, 0.0f, trigger.z + along}, 0.3f))
                    << "loop " << loop << ", " << along << " m from the trigger";
        const float start = map.mapParent->Position().z;
        // The walk ends in the frame in which the map jumps. The cap of 200 frames allows 50 m at
        // 0.25 m each, so a trigger that never fires fails the assertion below instead of hanging
        // the test.
        for (int frame = 0; frame < 200 && map.mapParent->Position().z == start; ++frame) {
            mover->Move({0.0f, 0.0f, -0.25f});
            Engine::Step(FRAME);
        }
        ASSERT_FLOAT_EQ(map.mapParent->Position().z, start - 40.0f) << "loop " << loop;
        // Where the hero stands as the road moves on, there is ground, and the spawn ring ahead has it too.
        const Vec3 hero = mover->Owner().Position();
        EXPECT_TRUE(map.navMesh->FindNearest(hero, 0.3f));
        EXPECT_TRUE(map.navMesh->FindNearest(hero + Vec3{0.0f, 0.0f, -18.0f}, 0.3f));
    }
    // Three loops of 40 m make 120 m.
    EXPECT_NEAR(map.spawnPoint->Position().z, -120.0f, 1.0e-3f) << "the start point moved with the map";
}

TEST_F(MainMapTest, TheSideWallsHoldTheHeroOnTheStrip) {
    // 120 moves of 0.25 m ask for 30 m sideways. The two checks then want the hero's centre in the
    // last metre before the strip's edge: stopped by the wall, yet not stopped early.
    for (int frame = 0; frame < 120; ++frame) {
        mover->Move({0.25f, 0.0f, 0.0f});
        Engine::Step(FRAME);
    }
    EXPECT_LT(mover->Owner().Position().x, MainMap::CENTER_X + MainMap::HALF_WIDTH);
    EXPECT_GT(mover->Owner().Position().x, MainMap::CENTER_X + MainMap::HALF_WIDTH - 1.0f);
}

TEST(MainMapCamera, ThePresetsLookDownTheRoadTheHeroRuns) {
    for (const CameraPreset& preset : MainMapCameraPresets()) {
        // The camera stands behind the hero (+Z) and looks toward -Z, where the enemies come from.
        const Vec3 place = AngleAxis(preset.rotationY, UP) * preset.offset;
        const Vec3 look = Euler(preset.lookDownAngle, preset.rotationY, 0.0f) * FORWARD;
        EXPECT_GT(place.z, 0.0f) << preset.name;
        EXPECT_LT(look.z, 0.0f) << preset.name;
    }
}

} // namespace
} // namespace ostras
