/*
 * Drives the result popup without a fight: the fixture lets the screen builder fill it, then tests
 * show a victory or a defeat, play frames and read back labels, reward rows and buttons. A
 * countdown that runs out closes the popup just as a press would.
 */
#include "game/stage/BossStageUI.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "scenes/screens/stage/BossResult.h"

namespace ostras {
namespace {

class BossResult : public testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60;

    void SetUp() override {
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        Object& holder = Object::Create("Popup");
        // Kept inactive while BuildBossResult fills its fields, so the popup is not running with
        // them unset; the step after activation gives it a first frame.
        holder.SetActive(false);
        popup = &holder.Add<BossStageUI>();
        screens::BuildBossResult(*popup);
        holder.SetActive(true);
        Engine::Step(FRAME);
    }
    void TearDown() override { Engine::Shutdown(); }

    /// Real seconds of frames, whatever the time scale.
    static void PlayReal(double seconds) {
        // The small margin absorbs the rounding of many added sixtieths: 0.1 seconds must be six
        // frames, not seven when the sum falls a hair short.
        for (double played = 0; played < seconds - 1e-9; played += FRAME) Engine::Step(FRAME);
    }
    std::string Next() const { return popup->nextStageText->Get(); }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        Object& list = *popup->rewardContainer;
        for (int i = 0; i < list.ChildCount(); ++i) {
            Object& row = list.Child(i);
            // A row from an earlier victory can still be a child while it waits to be destroyed,
            // so it must not be counted.
            if (row.IsDoomed()) continue;
            rows.push_back(row.FindDeep("Name")->Get<Text>()->Get() + " " + row.FindDeep("Amount")->Get<Text>()->Get());
        }
        return rows;
    }

    BossStageUI* popup = nullptr;
};

TEST_F(BossResult, RewardsRoundAsTheServerPaysAndADropIsNeverBelowOne) {
    const std::vector<BossStageUI::Drop> drops{{"reforge_stone", 1, "anvil"}, {"", 5, ""}, {"skill_book", 0, ""}};
    // Halves round to the even number: 55 × 0.5 = 27.5 gives 28, but 53 × 0.5 = 26.5 gives 26. One
    // stone × 0.3 is raised to 1, while a drop of quantity 0 gets no row.
    popup->ShowVictory(popup->VictoryRewards(55, 53, 0.5f, drops, 0.3f), 3.0f, false);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Gold ×28", "EXP ×26", "reforge_stone ×1"}));

    popup->ShowVictory(popup->VictoryRewards(0, 10, 1.0f, {}, 1.0f), 3.0f, false);
    Engine::Step(FRAME);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"EXP ×10"})) << "the rows of the last victory are gone";
}

TEST_F(BossResult, TheCountdownKeepsRealTimeThroughSlowMotionAndPressesNextByItself) {
    Time::SetScale(0.3f);
    popup->ShowVictory({}, 10.0f, false);
    EXPECT_EQ(Next(), "Next Stage (10s)");
    // At scale 0.3 this is just 0.315 scaled seconds, which would still read 10s. In real time
    // 8.95 seconds remain, and the label rounds up to 9s.
    PlayReal(1.05);
    EXPECT_EQ(Next(), "Next Stage (9s)");
    PlayReal(8.9);
    EXPECT_TRUE(popup->victoryPanel->ActiveSelf());
    // So far 9.95 real seconds have passed; these six frames carry the countdown past 10.
    PlayReal(0.1);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(Next(), "Next Stage");
    Time::SetScale(1.0f);
}

TEST_F(BossResult, AtTheLastStageThePlayerMustLeaveThemselves) {
    popup->ShowVictory({}, 3.0f, true);
    EXPECT_FALSE(popup->nextStageButton->Owner().ActiveSelf());
    EXPECT_FALSE(popup->IsCountingDown());
    popup->SetRewardUnsettled();
    EXPECT_TRUE(popup->victoryWarningText->Owner().ActiveSelf());
    EXPECT_FALSE(popup->IsCountingDown());
    // Longer than the 3 seconds passed in, so a running countdown would have closed the popup by
    // now.
    PlayReal(5.0);
    EXPECT_TRUE(popup->IsShowing());
    popup->victoryExitButton->Click();
    EXPECT_FALSE(popup->IsShowing());
}

TEST_F(BossResult, AClaimThatFailsAtOnceStillWarnsAndCountsToFightAgain) {
    // The fight shows the pop-up first and claims after, so a failure in the same frame finds it up.
    popup->ShowVictory({}, 5.0f, false);
    popup->SetRewardUnsettled();
    EXPECT_EQ(popup->victoryWarningText->Get(), BossStageUI::UNSETTLED_WARNING);
    EXPECT_EQ(Next(), "Fight Again (5s)");
    PlayReal(5.1);
    EXPECT_FALSE(popup->IsShowing());
}

TEST_F(BossResult, ADefeatCountsToExitAndIgnoresAnUnsettledReward) {
    popup->ShowDefeat(4.0f);
    EXPECT_EQ(popup->defeatTitle->Get(), "Defeated");
    EXPECT_EQ(popup->defeatExitText->Get(), "Exit (4s)");
    popup->SetRewardUnsettled();
    EXPECT_FALSE(popup->victoryWarningText->Owner().ActiveSelf());
    popup->retryButton->Click();
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(popup->IsCountingDown()) << "a press stops the countdown";
}

} // namespace
} // namespace ostras
