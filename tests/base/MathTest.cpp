/*
 * Pins down the axis and sign conventions of the rotation helpers, the results for zero and
 * opposite vectors, the slope and range of the noise, and the hex form of colours. Rotations are
 * judged by where they send a known vector, so the cases hold whatever a rotation stores.
 */
#include "base/Math.h"

#include <gtest/gtest.h>

#include "base/Color.h"

namespace ostras {

TEST(Math, RotationsFollowTheGamesAxes) {
    struct Case {
        const char* what;
        Vec3 got;
        Vec3 expected;
    };
    // Order matters in the 45, 90 case: pitch first gives (0, -0.707, 0.707), which yaw swings to
    // (0.707, -0.707, 0); yaw first would give RIGHT, which pitch leaves alone. Slerp blends
    // length as well as direction: lengths 1 and 3 meet at 2, and 2 * 0.7071 = 1.41421.
    for (auto [what, got, expected] :
         {Case{"yaw turns forward to the right", Euler(0, 90, 0) * FORWARD, RIGHT},
          {"pitch looks down", Euler(90, 0, 0) * FORWARD, -UP},
          {"pitch comes before yaw", Euler(45, 90, 0) * FORWARD, {0.70711f, -0.70711f, 0}},
          {"looking right puts the right hand behind", LookRotation(RIGHT) * RIGHT, -FORWARD},
          {"looking straight down", LookRotation(-UP) * FORWARD, -UP},
          {"looking nowhere", LookRotation(ZERO) * FORWARD, FORWARD},
          {"a limited turn", RotateTowards(NO_ROTATION, Euler(0, 170, 0), 90) * FORWARD, RIGHT},
          {"half-way round", Slerp(FORWARD, RIGHT * 3.0f, 0.5f), {1.41421f, 0, 1.41421f}},
          {"a blend is clamped", Lerp(ZERO, ONE, 7.0f), ONE},
          {"zero has no direction", Normalized(ZERO), ZERO}})
        EXPECT_LT(Distance(got, expected), 1e-4f) << what;
}

TEST(Math, AnglesSurviveDegenerateDirections) {
    EXPECT_EQ(Angle(ZERO, FORWARD), 0.0f);
    // The second vector is three times the first. Rounding may push their cosine past 1, where
    // acos gives NaN, and a cosine just 6e-8 below 1 is already 0.02 degrees, hence the wide
    // tolerance.
    EXPECT_NEAR(Angle(Vec3(0.1f, 0.7f, 0.3f), Vec3(0.3f, 2.1f, 0.9f)), 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
    // Opposite vectors fix no plane to turn in, so only the length is checked.
    EXPECT_NEAR(Length(Slerp(FORWARD, -FORWARD, 0.5f)), 1.0f, 1e-4f);
}

TEST(Math, NoiseIsSmoothAndUsesItsRange) {
    float low = 1.0f;
    float high = 0.0f;
    for (int step = -2000; step < 2000; ++step) {
        float x = static_cast<float>(step) * 0.01f;
        float value = Noise(x, 3.3f);
        // A change below 0.02 over a step of 0.01 bounds the slope at 2 per unit.
        ASSERT_LT(std::abs(Noise(x + 0.01f, 3.3f) - value), 0.02f) << x;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_TRUE(low >= 0.0f && low < 0.3f && high > 0.7f && high <= 1.0f) << low << " to " << high;

    // Both ways across the plane, and across the lattice's lines, where a seam would show.
    float spread = 0.0f;
    for (int step = -300; step < 300; ++step) {
        const float t = static_cast<float>(step) * 0.01f;
        for (Vec2 at : {Vec2(1.7f, t), Vec2(t, t * 0.7f + 5.0f)}) {
            const float value = Noise(at.x, at.y);
            ASSERT_TRUE(value >= 0.0f && value <= 1.0f) << at.x << ", " << at.y;
            ASSERT_LT(std::abs(Noise(at.x, at.y + 0.01f) - value), 0.02f) << at.x << ", " << at.y;
            spread = std::max(spread, std::abs(value - Noise(1.7f, 0.0f)));
        }
    }
    EXPECT_GT(spread, 0.3f) << "it changes along y as well as x";
}

TEST(Color, ReadsAndWritesHex) {
    EXPECT_EQ(Color::Parse("#e8c877")->ToHex(), "E8C877");
    EXPECT_EQ(Color::Parse("FF000000"), (Color{1, 0, 0, 0}));
    // The last two have the right length, so the digits themselves must be checked; a lenient
    // number parser would take the minus sign.
    for (const char* bad : {"", "#fff", "12345g", "-12345"}) EXPECT_FALSE(Color::Parse(bad)) << bad;
}

} // namespace ostras
