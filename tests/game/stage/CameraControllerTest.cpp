/*
 * Checks the camera rig at a fixed 60 frames a second: cycling presets, following the hero,
 * turning between yaws and shaking. The fixture's first step lets the rig start before a test
 * touches it. Position and yaw close in gradually, so tests play hundreds of frames to reach rest
 * before they compare a final value.
 */
#include "game/stage/CameraController.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

constexpr double FRAME = 1.0 / 60.0;

/// The rig on a camera object with the defaults, following a hero tagged "Player" at the origin.
class CameraControllerTest : public testing::Test {
protected:
    void SetUp() override {
        hero = &Object::Create("Hero");
        hero->tag = "Player";
        Object& camera = Object::Create("Camera");
        rig = &camera.Add<CameraController>();
        // Subscribed before the first step, so a change announced at start would land in heard and
        // break the exact list the cycling test expects.
        rig->OnPresetChanged.SubscribeForever([this](int index, std::string name) { heard.emplace_back(index, name); });
        Engine::Step(FRAME);
    }
    void TearDown() override { Engine::Shutdown(); }

    static void Play(int frames) {
        for (int frame = 0; frame < frames; ++frame) Engine::Step(FRAME);
    }

    Object* hero = nullptr;
    CameraController* rig = nullptr;
    std::vector<std::pair<int, std::string>> heard;
};

TEST_F(CameraControllerTest, CyclesRoundThePresetsAndRefusesOnesItHasNot) {
    EXPECT_EQ(rig->CurrentPresetName(), "Classic");
    for (int press = 0; press < 3; ++press) rig->CyclePreset();
    EXPECT_EQ(heard, (std::vector<std::pair<int, std::string>>{{1, "Cinematic"}, {2, "Top-Down"}, {0, "Classic"}}));
    heard.clear();
    // Valid indices run from 0 to 2; one past the end and one below the start are ignored without
    // an event.
    rig->SetPreset(3);
    rig->SetPreset(-1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(rig->CurrentPresetIndex(), 0);
    rig->presets.clear();
    rig->CyclePreset();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(rig->CurrentPresetName(), "");
}

TEST_F(CameraControllerTest, ClosesAnEighthOfTheWayEachFrameAndLooksDownFromBehindItsTarget) {
    // Found by its tag; the camera started at the origin, the desired place is the preset's offset.
    const Vec3 before = rig->Owner().Position();
    Play(1);
    const Vec3 desired{0.0f, 15.0f, -8.0f};
    // A rate of 8 per second closes 8/60 of the gap in one frame and leaves 13/15 of it, so after
    // 300 more frames nothing measurable remains.
    EXPECT_NEAR(Distance(rig->Owner().Position(), before + (desired - before) * (8.0f / 60.0f)), 0.0f, 1.0e-4f);
    Play(300);
    EXPECT_NEAR(Distance(rig->Owner().Position(), desired), 0.0f, 1.0e-3f);
    const Vec3 look = rig->Owner().Forward();
    EXPECT_NEAR(look.y, -std::sin(60.0f * DEG_TO_RAD), 1.0e-4f) << "pitched down by 60 degrees";
    EXPECT_GT(look.z, 0.0f);
    hero->localPosition = {100.0f, 0.0f, -40.0f};
    Play(300);
    EXPECT_NEAR(Distance(rig->Owner().Position(), Vec3{100.0f, 15.0f, -48.0f}), 0.0f, 1.0e-3f);
}

TEST_F(CameraControllerTest, TurnsTheShorterWayBetweenPresets) {
    rig->SetPreset(1);
    Play(600);
    EXPECT_NEAR(rig->ActiveYaw(), -30.0f, 1.0e-3f);
    rig->SetPreset(2);
    Play(1);
    EXPECT_GT(rig->ActiveYaw(), -30.0f) << "toward 0 by +30, not by -330";
    Play(600);
    EXPECT_NEAR(rig->ActiveYaw(), 0.0f, 1.0e-3f);
    // A preset behind the target, as the main map holds it, is reached the short way too.
    rig->presets[0].rotationY = 170.0f;
    // From 170 to -170 the short way is +20, which ends at 190, the same heading as -170.
    rig->presets[2].rotationY = -170.0f;
    rig->SetPreset(0);
    Play(600);
    rig->SetPreset(2);
    Play(600);
    EXPECT_NEAR(std::fmod(rig->ActiveYaw() + 720.0f, 360.0f), 190.0f, 1.0e-2f) << rig->ActiveYaw();
    EXPECT_LT(rig->ActiveYaw(), 200.0f);
}

TEST_F(CameraControllerTest, AShakeFadesWithinASecondAndATinyOneDoesNothing) {
    // The follow must be at rest first, or its own drift would be taken for shake.
    Play(600);
    const Vec3 still = rig->Owner().Position();
    rig->Shake(0.005f);
    Play(1);
    EXPECT_NEAR(Distance(rig->Owner().Position(), still), 0.0f, 1.0e-5f);
    rig->Shake(1.0f);
    Play(1);
    EXPECT_GT(Distance(rig->Owner().Position(), still), 0.0f);
    // One frame takes off 5/60 and leaves 11/12; at that rate 60 frames leave about 0.0054, under
    // the 0.01 checked last.
    EXPECT_NEAR(rig->ShakeMagnitude(), 1.0f - 5.0f / 60.0f, 1.0e-5f);
    Play(59);
    EXPECT_LT(rig->ShakeMagnitude(), 0.01f);
}

} // namespace
} // namespace ostras
