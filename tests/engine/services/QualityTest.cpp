/*
 * Checks the order of the quality presets, how settings out of range are corrected, and that an
 * engine shutdown restores the defaults. The settings are global, so the second test expects to
 * find the defaults and leaves them behind.
 */
#include "engine/services/Quality.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"

namespace ostras {
namespace {

TEST(Quality, EachPresetAsksForMoreThanTheOneBelow) {
    const auto presets = Quality::Presets();
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(presets[0].name, "Performant");
    EXPECT_EQ(presets[1].name, "Balanced");
    EXPECT_EQ(presets[2].name, "High Fidelity");
    // Each figure must rise strictly, so two presets with an equal value would fail.
    for (size_t i = 1; i < presets.size(); ++i) {
        EXPECT_GT(presets[i].msaaSamples, presets[i - 1].msaaSamples) << presets[i].name;
        EXPECT_GT(presets[i].particleScale, presets[i - 1].particleScale) << presets[i].name;
        EXPECT_GT(presets[i].pointLights, presets[i - 1].pointLights) << presets[i].name;
    }
}

TEST(Quality, WhatIsOutOfRangeComesToTheNearestAndShutdownRestoresTheDefaults) {
    EXPECT_EQ(Quality::Current().name, "High Fidelity");
    EXPECT_EQ(Quality::TargetFrameRate(), 60);
    EXPECT_TRUE(Quality::VSync());

    // The index is clamped to 0 to 2: -3 gives the first preset and 7 the last.
    Quality::Select(-3);
    EXPECT_EQ(Quality::Current().name, "Performant");
    Quality::Select(7);
    EXPECT_EQ(Quality::Index(), 2);
    Quality::Select(1);

    struct Case {
        int asked;
        int set;
    };
    // 30, 60 and 120 are kept and the other rates become 60, even 0 and -30, which lie closer to
    // 30.
    for (auto [asked, set] : {Case{30, 30}, {120, 120}, {45, 60}, {0, 60}, {-30, 60}, {60, 60}}) {
        Quality::SetTargetFrameRate(asked);
        EXPECT_EQ(Quality::TargetFrameRate(), set) << asked;
    }
    // Leaves every setting away from its default, so the shutdown has something to restore.
    Quality::SetTargetFrameRate(30);
    Quality::SetVSync(false);

    Engine::Shutdown();
    EXPECT_EQ(Quality::Index(), Quality::DEFAULT_PRESET);
    EXPECT_EQ(Quality::TargetFrameRate(), 60);
    EXPECT_TRUE(Quality::VSync());
    Quality::Select(0);
    Engine::Shutdown();
    EXPECT_EQ(Quality::Index(), Quality::DEFAULT_PRESET) << "a second launch is reset too";
}

} // namespace
} // namespace ostras
