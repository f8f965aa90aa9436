/*
 * Fires enemy shots at a fixture hero, plays time forward, then reads the health lost and which
 * shots are still in the world. Shots go out through EnemyProjectile::Fire and are held by a Ref,
 * which tests false once its projectile is gone. Shooter is the owner that hears of each blow.
 */
#include "game/stage/EnemyProjectile.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "tests/game/stage/EnemyFixture.h"

namespace ostras {
namespace {

/// Hears what each of its shots took from the hero.
class Shooter final : public Component, public IPlayerDamageDealer {
public:
    // In the order the blows landed, so index 0 is the volley's first hit.
    std::vector<float> lost;
    void OnDamageDealtToPlayer(float hpLost) override { lost.push_back(hpLost); }
};

class EnemyProjectileTest : public EnemyFixture {
protected:
    static Ref<EnemyProjectile> Shot(ProjectileLaunch launch, Vec3 from = {0.0f, 1.0f, -10.0f}) {
        return &EnemyProjectile::Fire("", from, std::move(launch));
    }
    static int ShotsInFlight() { return static_cast<int>(World::FindAll<EnemyProjectile>().size()); }
};

TEST_F(EnemyProjectileTest, TheHitsAfterAVolleysFirstAreWeaker) {
    auto& shooter = Object::Create("Shooter").Add<Shooter>();
    // One volley object is handed to all three shots, so they share a single HasConnected.
    auto volley = std::make_shared<ProjectileVolley>(ProjectileVolley{.FalloffMultiplier = 0.4f});
    for (float x : {-1.0f, 0.0f, 1.0f})
        Shot({.target = &hero->Owner(), .attack = 1000.0f, .owner = &shooter, .volley = volley}, {x, 1.0f, -5.0f});
    Play(1.0);
    // An assert, because the ratios below index three entries.
    ASSERT_EQ(shooter.lost.size(), 3u);
    EXPECT_NEAR(shooter.lost[1] / shooter.lost[0], 0.4f, 0.05f);
    EXPECT_NEAR(shooter.lost[2] / shooter.lost[0], 0.4f, 0.05f);
    EXPECT_TRUE(volley->HasConnected);
    EXPECT_EQ(ShotsInFlight(), 0);
}

TEST_F(EnemyProjectileTest, AStraightShotFliesOnToItsRangeAndAHomingOneDiesWithItsTarget) {
    hero->Owner().SetPosition({0.0f, 0.0f, 10.0f});
    Ref<EnemyProjectile> straight = Shot({.target = &hero->Owner(),
                                          .attack = 50.0f,
                                          .speed = 10.0f,
                                          .mode = ProjectileMode::Straight,
                                          .maxRange = 30.0f},
                                         {0.0f, 1.0f, 0.0f});
    // The line was fixed at launch, so stepping 5 m aside lets the shot pass.
    hero->Owner().SetPosition({5.0f, 0.0f, 10.0f});
    Play(2.9);
    EXPECT_TRUE(straight) << "still on its way after 29 m";
    // 3.1 s at 10 m/s would be 31 m, just past the range.
    Play(0.2);
    EXPECT_FALSE(straight) << "gone at 30 m";
    EXPECT_FLOAT_EQ(HeroLost(), 0.0f);

    Object& decoy = Object::Create("Decoy");
    decoy.localPosition = {0.0f, 0.0f, 40.0f};
    // From z = -10 the decoy is 50 m off and the shot covers about half a metre, so it cannot end
    // by hitting.
    Ref<EnemyProjectile> homing = Shot({.target = &decoy, .attack = 50.0f, .speed = 1.0f});
    Play(0.5);
    EXPECT_TRUE(homing);
    Destroy(decoy);
    Play(0.1);
    EXPECT_FALSE(homing) << "it lost its target";

    Ref<EnemyProjectile> slow =
        Shot({.target = &hero->Owner(), .speed = 0.5f, .mode = ProjectileMode::Straight, .maxRange = 1000.0f});
    // Only 2.55 m flown by now, far short of both hero and range, so age alone ends it.
    Play(5.1);
    EXPECT_FALSE(slow) << "5 s at most";
}

TEST_F(EnemyProjectileTest, AnAimOffsetTurnsTheLaunchLineAboutTheVerticalOnlyBeyondAHundredthOfADegree) {
    hero->Owner().SetPosition({0.0f, 0.0f, 10.0f});
    const Vec3 from{0.0f, 1.0f, 0.0f};
    struct Case {
        float offset;
        float turned;
    };
    // Angle has no sign, so a turn of -15 also expects 15.
    for (auto [offset, turned] : {Case{0.005f, 0.0f}, {15.0f, 15.0f}, {-15.0f, 15.0f}}) {
        Ref<EnemyProjectile> shot =
            Shot({.target = &hero->Owner(), .mode = ProjectileMode::Straight, .aimYawOffset = offset}, from);
        EXPECT_NEAR(Angle(shot->Direction(), FORWARD), turned, 1e-3f) << offset;
        EXPECT_NEAR(shot->Direction().y, 0.0f, 1e-6f) << offset;
        Destroy(shot->Owner());
    }
}

TEST_F(EnemyProjectileTest, ASlowNeedsBothAShareAndATime) {
    Shot({.target = &hero->Owner(), .slowPercent = 0.3f, .slowDuration = 0.0f});
    Play(1.0);
    // Proves the shot landed; otherwise the missing slow would mean nothing.
    EXPECT_GT(HeroLost(), 0.0f);
    EXPECT_FALSE(hero->IsSlowed());
    Shot({.target = &hero->Owner(), .slowPercent = 0.3f, .slowDuration = 2.0f});
    Play(1.0);
    EXPECT_TRUE(hero->IsSlowed());
}

} // namespace
} // namespace ostras
