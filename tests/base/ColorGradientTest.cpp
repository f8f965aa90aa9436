/*
 * Checks how colour gradients and number curves blend between their keys, and how content JSON
 * turns into both. The first two tests build the keys in code and evaluate them at chosen times.
 * The last one reads them from JSON, evaluates the result to see which keys came out, and then
 * feeds in bad text to compare the error messages.
 */
#include "base/ColorGradient.h"

#include <gtest/gtest.h>

#include "base/ContentJson.h"
#include "base/Curve.h"

namespace ostras {
namespace {

TEST(ColorGradient, BlendsBetweenItsKeysAndHoldsBeyondThem) {
    const Color ember{1.0f, 0.4f, 0.0f, 1.0f};
    const Color ash{0.2f, 0.2f, 0.2f, 0.0f};
    // Given out of order, with a jump to white at 0.8.
    const ColorGradient gradient{{0.8f, WHITE}, {0.2f, ember}, {0.6f, ash}};
    struct Case {
        float t;
        Color expected;
    };
    // At 0.4, halfway from ember at 0.2 to ash at 0.6, red is (1.0 + 0.2) / 2 = 0.6 and alpha (1 +
    // 0) / 2 = 0.5.
    for (auto [t, expected] : {Case{-3.0f, ember},
                               {0.2f, ember},
                               {0.4f, {0.6f, 0.3f, 0.1f, 0.5f}},
                               {0.6f, ash},
                               {0.7f, {0.6f, 0.6f, 0.6f, 0.5f}},
                               {0.8f, WHITE},
                               {5.0f, WHITE}}) {
        const Color got = gradient.Evaluate(t);
        EXPECT_NEAR(got.r, expected.r, 1e-5f) << t;
        EXPECT_NEAR(got.g, expected.g, 1e-5f) << t;
        EXPECT_NEAR(got.b, expected.b, 1e-5f) << t;
        EXPECT_NEAR(got.a, expected.a, 1e-5f) << t;
    }
    // No keys at all means white. Even spreads its colours over 0..1, so the second of three sits
    // at 0.5 exactly.
    EXPECT_EQ(ColorGradient().Evaluate(0.5f), WHITE);
    EXPECT_EQ(ColorGradient::Even({BLACK, WHITE, BLACK}).Evaluate(0.5f), WHITE);
}

TEST(Curve, BlendsBetweenItsKeysAndHoldsBeyondThem) {
    // Two keys share the time 0.5, which makes a jump: 0.25 blends towards the first (1.5), 0.75
    // away from the second (2.0), and 0.5 itself takes the second (4.0). Sorting must therefore
    // keep the order of equal times.
    const Curve curve{{1.0f, 0.0f}, {0.0f, 2.0f}, {0.5f, 1.0f}, {0.5f, 4.0f}};
    struct Case {
        float t;
        float expected;
    };
    for (auto [t, expected] : {Case{-1.0f, 2.0f}, {0.25f, 1.5f}, {0.5f, 4.0f}, {0.75f, 2.0f}, {2.0f, 0.0f}})
        EXPECT_FLOAT_EQ(curve.Evaluate(t), expected) << t;
    EXPECT_FLOAT_EQ(curve.Highest(), 4.0f);
    EXPECT_EQ(Curve().Evaluate(0.3f), 0.0f);
}

struct Looks {
    Color tint;
    ColorGradient fade;
    Curve grow;
    Vec3 offset;
    JSON_FIELDS(tint, fade, grow, offset)
};

// Keys may be left out, as "offset" is in the second and third entries, but a misspelt one is an
// error.
TEST(ContentJson, ReadsEveryFormADesignerMayWrite) {
    auto looks = json::ReadContent<std::vector<Looks>>(R"([
        {"tint": "#ff000080", "fade": "#00ff00", "grow": 2, "offset": [1, 2, 3]},
        {"tint": [2, 1, 0.5], "fade": ["#000000", "#ffffff"], "grow": [1, 0, 1]},
        {"fade": [{"time": 0.25, "color": [0, 0, 1, 1]}, {"time": 0.75, "color": "#ff0000"}], "grow": [[0.5, 3], [1, 1]]}
    ])");
    ASSERT_TRUE(looks) << looks.error;
    const auto& [first, second, third] = std::tie((*looks)[0], (*looks)[1], (*looks)[2]);
    EXPECT_NEAR(first.tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(first.fade.Evaluate(0.7f), Color::Hex(0x00ff00));
    EXPECT_EQ(first.grow.Evaluate(0.1f), 2.0f);
    EXPECT_EQ(first.offset, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(second.tint, (Color{2.0f, 1.0f, 0.5f, 1.0f})) << "a glow may pass 1";
    EXPECT_NEAR(second.fade.Evaluate(0.5f).g, 0.5f, 1e-6f);
    // Plain numbers are spread evenly, here at 0, 0.5 and 1, so 0.25 lies halfway between 1 and 0.
    EXPECT_FLOAT_EQ(second.grow.Evaluate(0.25f), 0.5f);
    EXPECT_NEAR(third.fade.Evaluate(0.5f).r, 0.5f, 1e-6f);
    // The pairs are time and value; before the first time, 0.5, its value 3 holds.
    EXPECT_FLOAT_EQ(third.grow.Evaluate(0.0f), 3.0f);

    struct Case {
        const char* text;
        const char* error;
    };
    for (auto [text, error] : {
             Case{R"({"tint": "red"})", R"(tint: "red" is no colour)"},
             Case{R"({"tint": [1, -1, 0]})", "tint: a colour's channels cannot be negative"},
             Case{R"({"fade": [{"time": 0.5}]})", "fade[0]: a key needs a \"time\" and a \"color\""},
             Case{R"({"fade": [{"time": 0.5, "colour": "#fff"}]})", "fade[0]: unknown key \"colour\""},
             Case{R"({"grow": [[1.5, 1]]})", "grow[0]: a time must lie in 0..1"},
             Case{R"({"offset": [1, 2, 3, 4]})", "offset: expected a list of 3 numbers"},
             Case{R"({"ofset": [1, 2, 3]})", "ofset: no such key here"},
         }) {
        auto read = json::ReadContent<Looks>(text);
        ASSERT_FALSE(read) << text;
        EXPECT_NE(read.error.find(error), std::string::npos) << read.error;
    }
}

} // namespace
} // namespace ostras
