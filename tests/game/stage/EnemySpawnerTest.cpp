#include "game/stage/EnemySpawner.h"

#include <gtest/gtest.h>

#include "engine/navigation/NavMeshSurface.h"
#include "tests/game/stage/EnemyFixture.h"

namespace ostras {
namespace {

/// A spawner on ground along the strip, 30 m wide so that the strip's own edges are what keep the spawns in, with a
/// pool of one kind that never comes near the hero.
class EnemySpawnerTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        hero->Owner().SetPosition({100.0f, 0.0f, 0.0f});
        auto& ground = Object::Create("Ground").Add<NavMeshSurface>();
        ground.AddWalkable({100.0f, -0.05f, 0.0f}, {30.0f, 0.1f, 80.0f});
        ASSERT_TRUE(ground.Build());
        spawner = &Object::Create("Spawner").Add<EnemySpawner>();
        auto kind = Kind();
        kind->detectRange = 1.0f;
        kind->baseGoldReward = 50;
        spawner->Setup({kind}, NEUTRAL_STAGE);
    }

    /// Plays one tick of the spawner, and counts what is alive after it.
    int Tick() {
        Play(spawner->tickInterval);
        return spawner->AliveCount();
    }

    Ref<EnemySpawner> spawner;
};

TEST_F(EnemySpawnerTest, TopsTheCrowdUpAheadOfTheHeroAndRemovesWhatFellBehind) {
    EXPECT_EQ(Tick(), 3) << "from none: three a tick";
    EXPECT_EQ(Tick(), 6);
    EXPECT_EQ(Tick(), 6) << "six is enough";
    for (const Ref<EnemyAI>& enemy : spawner->Enemies()) {
        const Vec3 at = enemy->Owner().Position();
        EXPECT_GE(at.x, 94.0f - 1e-3f);
        EXPECT_LE(at.x, 106.0f + 1e-3f);
        EXPECT_LT(at.z, 0.0f) << "ahead, toward -Z";
        EXPECT_GE(Distance(at, hero->Owner().Position()), spawner->deadZone);
    }
    spawner->Enemies().front()->TakeDamage(1.0e6f, false, true);
    EXPECT_EQ(Tick(), 7) << "from five: up to seven";

    const int64_t gold = hero->stats.gold;
    spawner->Enemies().back()->Owner().SetPosition({100.0f, 0.0f, 20.5f});
    EXPECT_EQ(Tick(), 6) << "left behind, and six is enough";
    EXPECT_EQ(hero->stats.gold, gold) << "removed without a reward";

    spawner->StopSpawning();
    spawner->ResetPath();
    EXPECT_EQ(spawner->AliveCount(), 0);
    EXPECT_TRUE(spawner->IsSpawning());
}

TEST_F(EnemySpawnerTest, MakesNothingWhereThereIsNoGround) {
    hero->Owner().SetPosition({100.0f, 0.0f, -200.0f});
    EXPECT_EQ(Tick(), 0);
    EXPECT_EQ(spawner->PickSpawnPosition({100.0f, 0.0f, -200.0f}, {}), ZERO);
}

} // namespace
} // namespace ostras
