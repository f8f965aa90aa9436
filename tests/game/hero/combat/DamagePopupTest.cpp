/*
 * Checks the floating damage numbers by spawning them and stepping the engine by hand in fixed
 * frames. Spawn reads its scales, offset and life from a configuration component if the scene
 * holds one, so a test that wants configured values creates it first. Scale, position and alpha
 * are then read back between stretches of played time, until the number removes itself.
 */
#include "game/hero/combat/DamagePopup.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace ostras {
namespace {

class DamageNumbers : public testing::Test {
protected:
    static constexpr double FRAME = 0.01;

    void SetUp() override { Ui::Launch({}); }
    void TearDown() override { Engine::Shutdown(); }

    static void Play(double seconds) {
        // Summed frames fall just short of a round time: ten times 0.01 adds up to slightly less
        // than 0.1. The small tolerance stops an eleventh frame from being played.
        for (double played = 0; played < seconds - 1e-9; played += FRAME) Engine::Step(FRAME);
    }
    static DamagePopupConfig& Config() { return Object::Create("Config").Add<DamagePopupConfig>(); }
};

TEST_F(DamageNumbers, ACriticalNumberSlamsInLargerAndSettlesLargerOverEnemiesAndOverTheHero) {
    Config();
    struct Case {
        bool overHero;
        float start, end, life;
    };
    for (auto [overHero, start, end, life] : {Case{false, 5.0f, 2.0f, 0.5f}, {true, 2.25f, 1.2f, 0.48f}}) {
        DamagePopup& popup = DamagePopup::Spawn({0.0f, 0.0f, 0.0f}, "2,418", WHITE, true, overHero);
        EXPECT_FLOAT_EQ(popup.StartScale(), start) << (overHero ? "over the hero" : "over an enemy");
        EXPECT_FLOAT_EQ(popup.EndScale(), end);
        EXPECT_FLOAT_EQ(popup.CurrentScale(), start);
        EXPECT_FLOAT_EQ(popup.TotalLife(), life);
    }
}

TEST_F(DamageNumbers, WithoutAConfigurationANumberStillShowsBoldAtItsDefaults) {
    DamagePopup& popup = DamagePopup::Spawn({1.0f, 2.0f, 3.0f}, "MISS", WHITE, false, true);
    EXPECT_EQ(popup.Label()->style.face, FontFace::Bold);
    EXPECT_FLOAT_EQ(popup.Label()->style.size, 10.0f * 2.5f * DamagePopup::CANVAS_UNITS_PER_SIZE);
    EXPECT_FLOAT_EQ(popup.StartScale(), 2.5f) << "a number over the hero takes the enemy scales without one";
    EXPECT_FLOAT_EQ(popup.TotalLife(), 0.5f);
    EXPECT_EQ(popup.Position(), Vec3(1.0f, 2.0f, 3.0f)) << "and no offset";
}

TEST_F(DamageNumbers, ItSlamsDropsFasterAndFasterFadesFromFullAndGoes) {
    DamagePopupConfig& config = Config();
    // Held through a Ref, which turns false once the popup is destroyed; a plain reference would
    // dangle at the last check.
    Ref<DamagePopup> popup = &DamagePopup::Spawn({0.0f, 0.0f, 0.0f}, "1,206", WHITE.WithAlpha(0.5f), false, false);
    EXPECT_EQ(popup->Position(), config.spawnOffset);
    Play(0.1);
    EXPECT_NEAR(popup->CurrentScale(), 1.0f, 1e-4f);
    // 0.125 s is not a whole number of frames, so 13 are played, here and again below. Both halves
    // of the fall are therefore equally long.
    Play(0.125);
    const float halfway = config.spawnOffset.y - popup->Position().y;
    Play(0.125);
    const float fallen = config.spawnOffset.y - popup->Position().y;
    EXPECT_NEAR(fallen, 0.5f, 0.02f);
    EXPECT_LT(halfway, fallen / 3) << "accelerating: a quarter of the way at half the time";
    Play(0.02);
    EXPECT_GT(popup->Alpha(), 0.8f) << "the fade starts from full, not from the alpha it was spawned with";
    Play(0.2);
    EXPECT_FALSE(popup) << "gone after its life";
}

TEST_F(DamageNumbers, TheColourOverrideColoursOneNumberAndANumberIsNeverMarkup) {
    DamagePopupConfig& config = Config();
    config.popupColorOverride = config.bleedColor;
    EXPECT_EQ(config.ConsumeColorOverride(), config.bleedColor);
    // The first call took the override away, so it colours a single number.
    EXPECT_EQ(config.ConsumeColorOverride(), std::nullopt);

    DamagePopup& popup = DamagePopup::Spawn({0.0f, 0.0f, 0.0f}, "<b>12</b>", WHITE, false, false);
    EXPECT_FALSE(popup.Label()->style.markup);
    EXPECT_EQ(popup.Label()->Get(), "<b>12</b>");
}

} // namespace
} // namespace ostras
