/*
 * Checks the toast that shows a change of the hero's Divine Power: its signed text, its colour,
 * when it stays hidden and how long it stays up. The tests reach it in three ways: a snapshot and
 * a check around an edited attack, the hero's own RefreshBonusStats, or ShowChange directly. The
 * fixture builds the real play screen and runs two frames before a test starts.
 */
#include "game/stage/DivinePowerFeedback.h"

#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/stage/HUDManager.h"
#include "scenes/screens/stage/PlayScreen.h"
#include "tests/game/hero/HeroFixture.h"

namespace ostras {
namespace {

TEST(PowerTexts, AGainHasItsPlusAndALossItsMinus) {
    EXPECT_EQ(DivinePowerFeedback::ChangeText(1250), "+1,250 Divine Power");
    EXPECT_EQ(DivinePowerFeedback::ChangeText(-3000), "-3,000 Divine Power");
    // Millions switch from grouped digits to three decimals and an M: 2,500,000 / 1,000,000 =
    // 2.500.
    EXPECT_EQ(DivinePowerFeedback::ChangeText(2'500'000), "+2.500M Divine Power");
}

/// The real toast of the play screen, over the real hero.
struct PowerToast : test::HeroFixture {
    void SetUp() override {
        HeroFixture::SetUp();
        Ui::Launch({});
        Object& panels = Object::Create("Panels");
        // Kept inactive until BuildPlayScreen has run with both components, and only then switched
        // on.
        panels.SetActive(false);
        auto& hud = panels.Add<HUDManager>();
        toast = &panels.Add<DivinePowerFeedback>();
        screens::BuildPlayScreen(hud, *toast);
        panels.SetActive(true);
        Step(2);
    }

    /// A change of the hero's attack, between the snapshot and the check that a recomposition makes.
    void Recompose(float attack) {
        // The snapshot has to come before the edit, since the check compares the power with it.
        toast->SnapshotPower();
        hero->stats.attack = attack;
        toast->CheckPowerChange();
    }
    bool Shown() const { return toast->feedbackPopup->ActiveSelf(); }

    DivinePowerFeedback* toast = nullptr;
};

TEST_F(PowerToast, AChangeShowsInItsColourAndNoChangeShowsNothing) {
    EXPECT_FALSE(Shown());
    const float attack = hero->stats.attack;
    Recompose(attack);
    EXPECT_FALSE(Shown()) << "the same power";
    Recompose(attack * 2);
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(toast->feedbackText->Get().starts_with("+"));
    EXPECT_EQ(toast->feedbackText->color, toast->gainColor);
    Recompose(attack);
    EXPECT_TRUE(toast->feedbackText->Get().starts_with("-"));
    EXPECT_EQ(toast->feedbackText->color, toast->lossColor);
}

TEST_F(PowerToast, TheFirstRecompositionAfterTheRestoreIsQuiet) {
    toast->SuppressNext();
    Recompose(hero->stats.attack * 3);
    EXPECT_FALSE(Shown());
    // The attack is already tripled here, so this doubles it to six times the first value.
    Recompose(hero->stats.attack * 2);
    EXPECT_TRUE(Shown()) << "the next compares against the snapshot right before it";
}

TEST_F(PowerToast, TheHerosRecompositionShowsWhatItChanged) {
    hero->RefreshBonusStats();
    // Five seconds outlast a toast that the first refresh may have raised.
    Play(5.0);
    hero->RefreshBonusStats();
    EXPECT_FALSE(Shown()) << "nothing changed";
    hero->SetBaseAttack(hero->BaseAttack() * 2);
    hero->RefreshBonusStats();
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(toast->feedbackText->Get().starts_with("+"));
}

TEST_F(PowerToast, ASecondChangeKeepsItUpTwoSecondsLonger) {
    toast->ShowChange(10);
    Play(1.0);
    toast->ShowChange(-10);
    // 2.9 s after the first change but 1.9 s after the second, whose two seconds count.
    Play(1.9);
    EXPECT_TRUE(Shown());
    Play(0.2);
    EXPECT_FALSE(Shown());
}

} // namespace
} // namespace ostras
