/*
 * Checks the sums behind the ghost's skills with plain numbers and vectors, without a scene:
 * damage and cooldown by level, which points a beam or cone strikes, the legs of a star, how often
 * timed skills tick, and how a pull is planned. Most cases sit just inside or just outside a
 * limit, or feed in zero or NaN, to pin down what happens at the edges.
 */
#include "rules/arena/GhostSkillReach.h"

#include <cmath>

#include <gtest/gtest.h>

#include "rules/arena/GhostSkillConfig.h"

namespace ostras {
namespace {

TEST(GhostSkillConfig, LevelsRaiseTheMultiplierAndShortenTheCooldownDownToOneSecond) {
    struct Case {
        float base, perLevel, cooldown, cdPerLevel;
        int level;
        float multiplier, seconds;
    };
    // Level 1 is the base, so level 5 adds four steps: (200 + 4 * 30) / 100 = 3.2 and 6 - 4 * 0.1
    // = 5.6 seconds. At level 10 the cooldown would be 1.2 - 0.9 = 0.3 and is held at 1. Level 0
    // gives the same as the base, not one step less.
    for (auto [base, perLevel, cooldown, cdPerLevel, level, multiplier, seconds] :
         {Case{200, 30, 6, 0.1f, 5, 3.2f, 5.6f},
          {200, 30, 1.2f, 0.1f, 10, 4.7f, 1.0f},
          {150, 8, 6, 0.1f, 0, 1.5f, 6.0f},
          {5, 5, 10, 0, 3, 0.15f, 10.0f}}) {
        GhostSkillConfig skill;
        skill.baseDamagePercent = base;
        skill.dmgPerLevel = perLevel;
        skill.baseCooldown = cooldown;
        skill.cdReductionPerLevel = cdPerLevel;
        skill.skillLevel = level;
        EXPECT_NEAR(skill.GetDamageMultiplier(), multiplier, 1e-5f) << "level " << level;
        EXPECT_NEAR(skill.GetCooldown(), seconds, 1e-5f) << "level " << level;
    }
}

TEST(GhostSkillReach, TheBeamStrikesInsideItsTubeAndNowhereElse) {
    const Vec3 origin{0, 1, 0};
    struct Case {
        Vec3 point;
        bool hits;
        const char* where;
    };
    // The tube is 8 long with a radius of 1.5, and its ends are flat: the points at 8.2 and -0.5
    // lie within 1.5 of an end, yet both miss.
    for (auto [point, hits, where] : {Case{{0, 1, 5}, true, "straight ahead"},
                                      {{1.4f, 1, 7.9f}, true, "at the edge of the tube, near its end"},
                                      {{1.6f, 1, 4}, false, "beside the tube"},
                                      {{0, 1, 8.2f}, false, "past its end"},
                                      {{0, 1, -0.5f}, false, "behind the ghost"},
                                      {{0, 1, 0}, true, "at the ghost's own chest"}})
        EXPECT_EQ(ghost_reach::BeamHits(origin, FORWARD, point, 8.0f, 1.5f), hits) << where;
}

TEST(GhostSkillReach, AStandingCastStrikesWithinHalfItsConeAndItsRange) {
    // Turns from +z towards +x, so 0 degrees is straight along FORWARD.
    auto at = [](float degrees, float distance) {
        return Vec3{std::sin(degrees * DEG_TO_RAD), 0, std::cos(degrees * DEG_TO_RAD)} * distance;
    };
    struct Case {
        Vec3 toTarget;
        bool hits;
        const char* where;
    };
    // The 120 degrees are the whole cone, so 60 to either side: 55 strikes and 70 does not. A
    // target at zero distance has no direction to measure and counts as struck.
    for (auto [toTarget, hits, where] : {Case{at(55, 3), true, "55 degrees off"},
                                         {at(70, 3), false, "70 degrees off"},
                                         {at(-55, 3), true, "55 degrees to the other side"},
                                         {at(0, 5.2f), false, "beyond the range"},
                                         {ZERO, true, "standing on the ghost"}})
        EXPECT_EQ(ghost_reach::ConeHits(FORWARD, toTarget, 120.0f, 5.0f), hits) << where;
}

// Each leg has equal parts along both axes, about 0.707 each, and the first goes forward and
// right. The sum of zero means a dash along them all returns to its start.
TEST(GhostSkillReach, TheStarOfLegsIsFourUnitDiagonalsThatEndWhereTheyBegan) {
    const auto legs = ghost_reach::StarLegs(FORWARD, RIGHT);
    Vec3 end = ZERO;
    for (Vec3 leg : legs) {
        EXPECT_NEAR(Length(leg), 1.0f, 1e-5f);
        EXPECT_NEAR(std::abs(leg.x), std::abs(leg.z), 1e-5f);
        end += leg;
    }
    EXPECT_NEAR(Length(end), 0.0f, 1e-5f);
    EXPECT_GT(legs[0].x, 0.0f);
    EXPECT_GT(legs[0].z, 0.0f);
    // Axes without length give legs of zero, not the NaN that dividing by their length would.
    for (Vec3 leg : ghost_reach::StarLegs(ZERO, ZERO)) EXPECT_EQ(leg, ZERO);
}

TEST(GhostSkillReach, TimedSkillsTickAsOftenAsTheirDurationAllows) {
    struct Case {
        float duration, interval;
        int drain, pulses;
    };
    // Drains round to the nearest, with halves going to the even number: 5 / 2 = 2.5 gives 2 and 7
    // / 2 = 3.5 gives 4. Pulses round up, to 3 and 4. Neither falls below 1, even for NaN. With an
    // interval of 0 the counts stay finite, at 20 and 10 for one second.
    for (auto [duration, interval, drain, pulses] : {Case{5, 2, 2, 3},
                                                     {7, 2, 4, 4},
                                                     {3, 0.5f, 6, 6},
                                                     {6, 1, 6, 6},
                                                     {0.2f, 1, 1, 1},
                                                     {0, 1, 1, 1},
                                                     {1, 0, 20, 10},
                                                     {NAN, 1, 1, 1}})
        EXPECT_EQ(std::pair(ghost_reach::DrainTicks(duration, interval), ghost_reach::PulseTicks(duration, interval)),
                  std::pair(drain, pulses))
            << duration << " s by " << interval << " s";
}

TEST(GhostSkillReach, APullCarriesTheTargetToItsDistanceOrDoesNothingOutOfReach) {
    const Vec3 ghost{1, 0, 1};
    EXPECT_FALSE(ghost_reach::PlanPull(ghost, ghost + Vec3{0, 0, 6}, 5.0f, 1.75f)) << "a metre beyond the reach";
    // The target has no sideways offset, so there is no direction to pull along.
    EXPECT_FALSE(ghost_reach::PlanPull(ghost, ghost + Vec3{0, 2, 0}, 5.0f, 1.75f)) << "straight above";

    // At 1.7 the target is already nearer than the 1.75 it would be pulled to. The plan exists
    // with a distance of 0, which differs from no plan at all.
    const auto close = ghost_reach::PlanPull(ghost, ghost + Vec3{1.7f, 0, 0}, 5.0f, 1.75f);
    ASSERT_TRUE(close) << "the blow still follows";
    EXPECT_EQ(close->distance, 0.0f);

    // Distance is measured flat, ignoring the 0.5 of height: 4 - 1.75 = 2.25. The source lies 4.5
    // past the target, twice that distance, and keeps the target's height.
    const auto far = ghost_reach::PlanPull(ghost, ghost + Vec3{0, 0.5f, 4}, 5.0f, 1.75f);
    ASSERT_TRUE(far);
    EXPECT_NEAR(far->distance, 2.25f, 1e-5f);
    // Pushed away from a point beyond the target, so towards the ghost.
    EXPECT_NEAR(Distance(far->source, ghost + Vec3{0, 0.5f, 4 + 4.5f}), 0.0f, 1e-5f);
}

} // namespace
} // namespace ostras
