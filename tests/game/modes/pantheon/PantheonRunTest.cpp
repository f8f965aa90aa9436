/*
 * Plays whole pantheon runs, from the chosen floor to the result panel, and checks the god's
 * scaled stats, the overlay, the clock, slow motion, payment and clean-up. SetUp fills a small
 * library in code, and Start builds the screens and the controller from it and waits until the god
 * stands. A test then ends the run by a kill, a death, the clock or a retreat and reads the
 * outcome from the panel, the wallet and the server's request count. Time scale, armour constant,
 * selected floor and progress are static state shared by the runs. Two last tests check the pure
 * rules without a scene.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/audio/Sounds.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hero/combat/CombatCalculator.h"
#include "game/items/ItemDatabase.h"
#include "game/modes/pantheon/PantheonBossMechanic.h"
#include "game/modes/pantheon/PantheonGameManager.h"
#include "game/modes/pantheon/PantheonLibrary.h"
#include "game/modes/pantheon/PantheonProgress.h"
#include "game/modes/pantheon/PantheonResultUI.h"
#include "game/modes/pantheon/PantheonUI.h"
#include "game/stage/DungeonEnemyBase.h"
#include "game/stage/DungeonEnemyLibrary.h"
#include "rules/stage/StageScaling.h"
#include "scenes/screens/modes/PantheonScreens.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// A run against the real local server, whose first floor pays 500 gold and 20 diamonds, on a tower of two floors
/// of one god who fights in a shipped dungeon body. Floor 1 doubles the god; floor 2 has a multiplier of 0, which
/// counts as 1. The run's overlay and result panel are the game's own layouts.
class PantheonRun : public LiveOpsFixture {
protected:
    // Floor 1 doubles this to 2000, floor 2 leaves it at 1000.
    static constexpr float GOD_HP = 1000.0f;

    void SetUp() override {
        LiveOpsFixture::SetUp();
        ASSERT_TRUE(Animation::Load(Content::Root()));
        ASSERT_TRUE(Effects::Load(Content::Root()));
        ASSERT_TRUE(Sounds::Load(Content::Root()));
        ASSERT_TRUE(DungeonEnemyLibrary::Load(Content::Root()));
        LaunchOnScreen();
        auto catalogue = std::make_shared<ItemDatabase>();
        catalogue->items = {{.itemId = "gold", .icon = "coins", .category = ItemCategory::Currency}};
        items->database = catalogue;
        SignInGuest();
        SetWallet(1000, 10, 0);
        PantheonProgress::FromSaveData(0);

        // These numbers are chosen so that scaling shows: attack and penetration should double on
        // floor 1, the crit chance should not, and a defenseIgnorePercent of 3 lies beyond the
        // limit of 1.
        PantheonBossDataSO god;
        god.id = "trial";
        god.bossName = "Trial God";
        god.bossTemplate = "crypt_warlord";
        god.maxHP = GOD_HP;
        god.attack = 10.0f;
        god.defense = 20.0f;
        god.magicResist = 30.0f;
        god.armorPenetration = 5.0f;
        god.critChance = 0.25f;
        god.defenseIgnorePercent = 3.0f;
        god.resistances.physicReduction = 0.2f;
        library.gods = {god};
        library.tower.timeLimit = 30.0f;
        library.tower.floors = {{.floor = 1, .boss = "trial", .recommendedStage = 1234, .statMultiplier = 2.0f},
                                {.floor = 2, .boss = "trial", .statMultiplier = 0.0f}};
    }

    // The time scale is static and would carry over into the next test if this one stopped in the
    // middle of slow motion.
    void TearDown() override {
        Time::SetScale(1.0f);
        LiveOpsFixture::TearDown();
    }

    /// The controller of that floor with its screens, played until the god stands.
    void Start(int32_t floor) {
        // The floor is passed through a static, so it has to be set before the controller wakes.
        PantheonGameManager::SelectedFloor = floor;
        Object& screens = Object::Create("Screens");
        // The object sleeps while its layouts are built and wakes with both screens complete.
        screens.SetActive(false);
        overlay = &screens.Add<PantheonUI>();
        screens::BuildPantheonOverlay(*overlay);
        result = &screens.Add<PantheonResultUI>();
        screens::BuildPantheonResult(*result);
        screens.SetActive(true);
        Object& holder = Object::Create("Run");
        // The same order for the controller: library, overlay and panel are assigned while it is
        // inactive, and activating it starts the run with them in place.
        holder.SetActive(false);
        run = &holder.Add<PantheonGameManager>();
        run->pantheonData = &library;
        run->pantheonUI = overlay;
        run->resultUI = result;
        holder.SetActive(true);
        PlayUntil([this] { return run->IsRunning(); }, 5);
        ASSERT_TRUE(run->IsRunning());
        ASSERT_TRUE(run->Boss());
    }

    // A missing container gives -1, so it cannot pass for a panel with zero rows.
    int RewardRows() const { return result->rewardsContent ? result->rewardsContent->ChildCount() : -1; }

    PantheonLibrary library;
    Ref<PantheonGameManager> run;
    Ref<PantheonUI> overlay;
    Ref<PantheonResultUI> result;
};

TEST_F(PantheonRun, TheGodStandsWithTheFloorsStatsAndTheOverlayFollowsIt) {
    Start(1);
    DungeonEnemyBase& god = *run->Boss();
    EXPECT_TRUE(god.IsBoss());
    EXPECT_FLOAT_EQ(god.maxHP, 2 * GOD_HP);
    EXPECT_FLOAT_EQ(god.attack, 20.0f);
    EXPECT_FLOAT_EQ(god.armorPenetration, 10.0f);
    EXPECT_FLOAT_EQ(god.critChance, 0.25f) << "not scaled";
    EXPECT_FLOAT_EQ(god.defenseIgnorePercent, 1.0f) << "clamped";
    EXPECT_FLOAT_EQ(god.Resistances().physicReduction, 0.2f);
    // Recommended stage 1234 reads as tier 12, chapter 3, stage 4.
    EXPECT_FLOAT_EQ(CombatCalculator::ArmorConstant(), StageScaling::GetArmorConstant(12, 3, 4));
    EXPECT_EQ(overlay->bossNameText->Get(), "Trial God");
    EXPECT_TRUE(overlay->bossHPGroup->ActiveSelf());

    // The god has defence and magic resistance, yet exactly 500 is taken with these flags: 2000 -
    // 500 = 1500, a fill of 0.75. The step lets the overlay catch up.
    god.TakeDamage(500.0f, false, true);
    Step();
    EXPECT_EQ(overlay->bossHPText->Get(), "1,500 / 2,000");
    EXPECT_FLOAT_EQ(overlay->bossHPFill->fillAmount, 0.75f);
    EXPECT_EQ(overlay->timerText->Get(), std::to_string(PantheonUI::ShownSeconds(run->TimeRemaining())));
    EXPECT_LT(overlay->timerFill->fillAmount, 1.0f);
}

TEST_F(PantheonRun, AMultiplierOfZeroOrLessCountsAsOneAndNoStageKeepsTheArmour) {
    // 777 is a marker. Floor 2 names no recommended stage, so the run must leave the constant as
    // it finds it.
    CombatCalculator::SetArmorConstant(777.0f);
    Start(2);
    EXPECT_FLOAT_EQ(run->Boss()->maxHP, GOD_HP);
    EXPECT_FLOAT_EQ(CombatCalculator::ArmorConstant(), 777.0f);
}

TEST_F(PantheonRun, AWinAtTheLastMomentIsPaidOnceAndAClearedFloorShowsVictoryWithoutRewards) {
    Start(1);
    // The floor's limit is 30, so a wait of up to 40 is enough to bring the clock almost to its
    // end. The assertion after it makes sure the time has not run out already, which would be a
    // loss.
    PlayUntil([this] { return run->TimeRemaining() < 0.15f; }, 40);
    ASSERT_GT(run->TimeRemaining(), 0.0f);
    run->Boss()->TakeDamage(1e9f, false, true);
    // Read straight after the kill and compared once the panel is up. With under 0.15 left, a
    // clock that kept running would reach zero in between and could turn the win into a loss.
    const float left = run->TimeRemaining();
    EXPECT_TRUE(run->HasEnded());
    EXPECT_FALSE(run->IsRunning());
    EXPECT_FLOAT_EQ(Time::Scale(), PantheonGameManager::SLOW_MOTION_SCALE);
    PlayUntil([this] { return result->IsShown(); }, 10);
    ASSERT_TRUE(result->IsShown());
    EXPECT_FLOAT_EQ(run->TimeRemaining(), left) << "the clock stopped at the kill";
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_EQ(result->titleText->Get(), "VICTORY");
    EXPECT_EQ(result->bossNameText->Get(), "Trial God");
    EXPECT_FALSE(result->retryButton->Owner().ActiveSelf());
    EXPECT_EQ(RewardRows(), 2);
    EXPECT_EQ(hero->stats.gold, 1500);
    EXPECT_EQ(PantheonProgress::HighestCleared(), 1);
    EXPECT_FALSE(overlay->retreatButton->Owner().ActiveSelf()) << "no way to end it twice";

    // The same floor again: nothing to claim.
    run->Owner().SetActive(false);
    Destroy(run->Owner());
    Step();
    Start(1);
    run->Boss()->TakeDamage(1e9f, false, true);
    PlayUntil([this] { return result->IsShown(); }, 10);
    EXPECT_EQ(result->titleText->Get(), "VICTORY");
    EXPECT_EQ(RewardRows(), 0);
    // The count still stands at the first run's request: progress is already 1, so the second win
    // claims nothing.
    EXPECT_EQ(server.Count(std::string(PantheonProgress::CLEAR_PATH)), 1);
}

TEST_F(PantheonRun, ASceneThatEndsWithinTheSlowMotionLeavesTheGameAtFullSpeed) {
    Start(1);
    run->Boss()->TakeDamage(1e9f, false, true);
    Step();
    ASSERT_FLOAT_EQ(Time::Scale(), PantheonGameManager::SLOW_MOTION_SCALE);
    // The controller goes while time is still slowed, so the normal scale and fixed step must be
    // restored as it is removed.
    Destroy(run->Owner());
    Step();
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::FixedDelta(), PantheonGameManager::FIXED_STEP);
}

TEST_F(PantheonRun, EachLossIsTakenOnceAndNothingAfterItCounts) {
    enum class Ending { TimeUp, Death, Retreat };
    struct Case {
        const char* name;
        Ending ending;
        const char* line;
    };
    // The cases share one hero, wallet and server, so the checks for 1000 gold and no clear
    // request also cover the cases before them.
    for (auto [name, ending, line] : {Case{"time up", Ending::TimeUp, "[Pantheon] Time up!"},
                                      {"death", Ending::Death, "[Pantheon] Player defeated."},
                                      {"retreat", Ending::Retreat, "[Pantheon] Player retreated."}}) {
        SCOPED_TRACE(name);
        log::Recording log;
        Start(1);
        switch (ending) {
            // One second past the limit of 30.
            case Ending::TimeUp: Play(31); break;
            case Ending::Death:
                // With 1 HP left and true damage the blow is certain to kill.
                hero->stats.currentHP = 1.0f;
                hero->ReceiveDamage({.attack = 1e9f, .trueDamage = true});
                break;
            case Ending::Retreat:
                // The first button merely opens the confirmation, and the run ends with the
                // second.
                overlay->retreatButton->Click();
                ASSERT_TRUE(overlay->retreatConfirmPanel->ActiveSelf());
                overlay->retreatConfirmButton->Click();
                break;
        }
        Step();
        EXPECT_TRUE(run->HasEnded());
        EXPECT_EQ(log.Count(line), 1);
        ASSERT_TRUE(result->IsShown());
        EXPECT_EQ(result->titleText->Get(), "DEFEATED");
        EXPECT_TRUE(result->retryButton->Owner().ActiveSelf());
        EXPECT_EQ(RewardRows(), 0);
        EXPECT_FALSE(hero->IsRespawning()) << "the run ends on the death; the hero does not rise";

        // The god's death after the loss, and a second loss, change nothing.
        if (run->Boss()) run->Boss()->TakeDamage(1e9f, false, true);
        run->Retreat();
        // Gives a late claim or a second result time to show up before the checks.
        Play(3);
        EXPECT_EQ(result->titleText->Get(), "DEFEATED");
        EXPECT_EQ(log.Count("[Pantheon] Player retreated."), std::string(name) == "retreat" ? 1 : 0);
        EXPECT_EQ(hero->stats.gold, 1000);
        EXPECT_EQ(server.Count(std::string(PantheonProgress::CLEAR_PATH)), 0);

        // Clears the stage for the next case. The hero is kept, so health is refilled and input
        // unlocked by hand, or the next run would begin with a dead or locked hero.
        Destroy(run->Owner());
        Destroy(overlay->Owner());
        Destroy(*result->panel);
        Step();
        hero->stats.currentHP = hero->stats.maxHP;
        hero->SetInputLocked(false);
    }
}

TEST_F(PantheonRun, AnEndingSwitchesOffTheGodsMechanicsSoNoneOfTheirSequencesLandsAfterIt) {
    // Must come before Start, which creates the god from the library. This shipped body carries
    // mechanics to look at.
    library.gods[0].bossTemplate = "god_themis";
    Start(1);
    const std::vector<PantheonBossMechanic*> mechanics = run->Boss()->Owner().GetAll<PantheonBossMechanic>();
    ASSERT_FALSE(mechanics.empty());
    for (const PantheonBossMechanic* mechanic : mechanics) EXPECT_TRUE(mechanic->IsEnabled());
    run->Retreat();
    // Checked without a step in between: the mechanics must be off by the time Retreat returns,
    // not a frame later.
    for (const PantheonBossMechanic* mechanic : mechanics) EXPECT_FALSE(mechanic->IsEnabled());
}

// Rounding up keeps 1 on show until the time is really over: 0.1 gives 1 and 29.5 gives 30, while
// a whole 1.0 stays 1. Negative rests are held at 0, where rounding -0.01 up would give minus
// zero.
TEST(PantheonRunRules, TheClockRoundsUpAndNeverShowsMinusZero) {
    struct Case {
        float remaining;
        int shown;
    };
    for (auto [remaining, shown] : {Case{-0.01f, 0}, {-3.0f, 0}, {0.0f, 0}, {0.1f, 1}, {1.0f, 1}, {29.5f, 30}})
        EXPECT_EQ(PantheonUI::ShownSeconds(remaining), shown) << remaining;
}

// The last digit is the stage, the one before it the chapter, and the rest the tier, so 1234 gives
// 12, 3 and 4. Zero and negative numbers give none, which is how a floor without a recommendation
// leaves the armour constant alone.
TEST(PantheonRunRules, TheRecommendedStageGivesTierChapterAndStage) {
    EXPECT_EQ(PantheonGameManager::ArmorConstantOf(0), std::nullopt);
    EXPECT_EQ(PantheonGameManager::ArmorConstantOf(-5), std::nullopt);
    EXPECT_FLOAT_EQ(*PantheonGameManager::ArmorConstantOf(1234), StageScaling::GetArmorConstant(12, 3, 4));
}

} // namespace
} // namespace ostras
