/*
 * Checks the quest window from both sides: what its rows, milestone nodes, tabs and dots show for
 * a given quest state, and what its claim-all run does when one answer never arrives. State is put
 * in by restoring save data into the quest system, and the panel is then opened and stepped so
 * that the widgets follow. Claims run against the local server through the fixture, whose uploaded
 * record has to be refreshed whenever the wallet or the quests change. One test also follows the
 * window's opening into the tutorial's counter.
 */
#include "scenes/screens/liveops/QuestPanel.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/liveops/QuestPanelUI.h"
#include "game/liveops/TutorialQuestManager.h"
#include "tests/game/liveops/QuestFixture.h"

namespace ostras {
namespace {

/// The quest window as the play screen lays it out, on an object that stays active, over the quest fixture.
class QuestPanel : public QuestFixture {
protected:
    void SetUp() override {
        QuestFixture::SetUp();
        Object& holder = Object::Create("Play screen panels");
        // The panel becomes active only after the builder has filled in its widgets and the dot is
        // assigned. The dot is a bare object here, enough for reading its active flag.
        holder.SetActive(false);
        panel = &holder.Add<QuestPanelUI>();
        screens::BuildQuestPanel(*panel);
        panel->openButtonDot = Object::Create("Quests tab dot");
        holder.SetActive(true);
        Step();
    }

    // Searches the daily list first and the weekly one after it, so one call serves both tabs as
    // long as an id appears in only one of them.
    Object& Row(std::string_view id) const {
        Object* row = panel->dailyQuestListContainer->FindDeep(id);
        if (!row) row = panel->weeklyQuestListContainer->FindDeep(id);
        EXPECT_TRUE(row) << id;
        return *row;
    }
    // A missing part or one without text gives "(none)", so the comparison fails with a readable
    // value.
    static std::string TextOf(Object& row, std::string_view part) {
        Object* found = row.FindDeep(part);
        return found && found->Get<Text>() ? found->Get<Text>()->Get() : std::string("(none)");
    }
    static Button& ButtonOf(Object& row, std::string_view part) { return *row.FindDeep(part)->Get<Button>(); }
    // Reads the part's own flag and ignores its parents, so a row can be checked whichever tab is
    // open.
    static bool Shows(Object& row, std::string_view part) { return row.FindDeep(part)->ActiveSelf(); }
    static Color TintOf(Object& row) { return row.Get<Image>()->color; }

    Ref<QuestPanelUI> panel;
};

TEST_F(QuestPanel, RowsAndNodesShowEachStateOfTheirQuest) {
    Counters({{"d_login", 1}, {"d_kill", 30}, {"w_login", 1}});
    // Counters fills in progress only, so the claims and points are added to a copy of the saved
    // state. The copy keeps the current reset dates; with older ones the restore would start a new
    // period and drop these values.
    QuestSaveData data = quests->ToSaveData();
    data.claimedQuests = {"w_login"};
    data.claimedMilestones = {"d_ms_20"};
    data.dailyPoints = 20;
    quests->FromSaveData(data);
    panel->Open();
    Step();
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(panel->IsDailyTab());
    EXPECT_TRUE(panel->dailyTabButton->IsOn());
    EXPECT_TRUE(panel->dailyTabContent->ActiveSelf());
    EXPECT_FALSE(panel->weeklyTabContent->ActiveSelf());
    EXPECT_EQ(panel->dailyPointsText->Get(), "Points: 20");

    Object& kills = Row("d_kill");
    EXPECT_EQ(kills.FindDeep("QuestIcon")->Get<Image>()->IconName(), "skull-crossed-bones");
    EXPECT_EQ(TextOf(kills, "QuestDescription"), "Defeat 50 enemies");
    EXPECT_EQ(TextOf(kills, "ProgressText"), "30/50");
    // 30 of 50 kills fill the bar to 0.6.
    EXPECT_FLOAT_EQ(kills.FindDeep("ProgressBar")->FindDeep("Fill")->Get<Image>()->fillAmount, 0.6f);
    EXPECT_EQ(TextOf(kills, "RewardText"), "x1200");
    EXPECT_FALSE(ButtonOf(kills, "ClaimButton").interactable);
    EXPECT_FALSE(Shows(kills, "ClaimedLabel"));
    EXPECT_EQ(TintOf(kills).a, 0.0f) << "a quest under way has no tint";

    // Complete but unclaimed, d_login is what lights the daily dot and the claim-all button. The
    // weekly side stays dark because its one finished quest is already claimed.
    Object& login = Row("d_login");
    EXPECT_TRUE(ButtonOf(login, "ClaimButton").interactable);
    EXPECT_EQ(TintOf(login), panel->claimableColor.WithAlpha(0.2f));
    EXPECT_TRUE(panel->claimAllDailyButton->interactable);
    EXPECT_FALSE(panel->claimAllWeeklyButton->interactable);
    EXPECT_TRUE(panel->dailyTabDot->ActiveSelf());
    EXPECT_FALSE(panel->weeklyTabDot->ActiveSelf());
    EXPECT_TRUE(panel->openButtonDot->ActiveSelf());

    Object* twenty = panel->dailyMilestoneBar->FindDeep("Milestone20");
    ASSERT_TRUE(twenty);
    EXPECT_TRUE(Shows(*twenty, "Checkmark"));
    EXPECT_FALSE(ButtonOf(*twenty, "MilestoneClaimButton").interactable);
    EXPECT_EQ(TextOf(ButtonOf(*twenty, "MilestoneClaimButton").Owner(), "Label"), "Claimed");
    EXPECT_EQ(twenty->Get<Image>()->borderColor, panel->completedColor);
    // With 20 points the 40 node is still out of reach, so it keeps the locked border and has no
    // checkmark.
    Object* forty = panel->dailyMilestoneBar->FindDeep("Milestone40");
    ASSERT_TRUE(forty);
    EXPECT_EQ(TextOf(*forty, "QuantityText"), "x10");
    EXPECT_FALSE(Shows(*forty, "Checkmark"));
    EXPECT_EQ(forty->Get<Image>()->borderColor, panel->lockedColor);

    panel->weeklyTabButton->SetIsOn(true);
    Step();
    EXPECT_FALSE(panel->IsDailyTab());
    EXPECT_TRUE(panel->weeklyTabContent->ActiveSelf());
    Object& weekLogin = Row("w_login");
    // A claimed row swaps its button for the label, while an unfinished one keeps the button and
    // only disables it.
    EXPECT_FALSE(Shows(weekLogin, "ClaimButton"));
    EXPECT_TRUE(Shows(weekLogin, "ClaimedLabel"));
    EXPECT_EQ(TintOf(weekLogin), panel->completedColor.WithAlpha(0.15f));

    // The window is closed on the weekly tab, so the reopening has something to reset.
    panel->Close();
    panel->Open();
    EXPECT_TRUE(panel->IsDailyTab()) << "the window always opens on the day";
}

TEST_F(QuestPanel, OpeningTheWindowCountsForTheTutorialsLookAtTheQuests) {
    auto& tutorial = Object::Create("Tutorial").Add<TutorialQuestManager>();
    tutorial.quests = {TutorialQuestManager::CounterQuest(
        1, "Check the daily quests", 2, TutorialEvent::QuestPanelOpened, TutorialQuestManager::GuideAction::None)};
    // The restored record puts the tutorial on the quest listed above, whose counter moves with
    // QuestPanelOpened. Opening twice with a close between counts twice.
    PlayerSaveData record;
    record.tutorialQuestIndex = 1;
    tutorial.FromSaveData(&record);
    panel->Open();
    EXPECT_EQ(tutorial.Counter(), 1);
    panel->Close();
    panel->Open();
    EXPECT_EQ(tutorial.Counter(), 2);
}

TEST_F(QuestPanel, ClaimAllGoesOnPastAClaimThatGetsNoAnswerAndCountsWhatWasPaid) {
    SignIn();
    Counters({{"d_login", 1}, {"d_shrine", 1}, {"d_loot", 1}});
    panel->Open();
    Step();
    panel->OnClaimAll(true);
    EXPECT_TRUE(panel->ClaimingAll());
    EXPECT_FALSE(panel->claimAllDailyButton->interactable);
    // The first claim is let through before the hold is set, so the hold catches d_shrine's
    // request and not d_login's.
    PlayUntil([this] { return server.Count("/quest/claim") == 1 && quests->IsClaimed("d_login"); }, 5);
    // The next settlement uploads this record, so it must already carry d_login's mark and the
    // paid diamonds.
    Upload();
    server.Hold("/quest/claim");
    // The limit has to outlast the run's own wait for the held answer. The run then gives up on
    // d_shrine and claims d_loot while the first request is still held.
    PlayUntil([this] { return !panel->ClaimingAll(); }, 30);
    server.Release();
    Step();

    EXPECT_TRUE(logged.Contains("[Quest] Claim All (Daily): 2/3 claimed")) << "the claim left waiting is not paid";
    EXPECT_TRUE(quests->IsClaimed("d_login"));
    EXPECT_FALSE(quests->IsClaimed("d_shrine"));
    EXPECT_TRUE(quests->IsClaimed("d_loot"));
    // The batch must be closed even though one of its claims went unanswered.
    EXPECT_FALSE(quests->InClaimBatch());
    EXPECT_EQ(hero->stats.diamond, 500 + 2 * 1200);
    EXPECT_TRUE(panel->claimAllDailyButton->interactable) << "the one left is claimable again";
    EXPECT_TRUE(ButtonOf(Row("d_shrine"), "ClaimButton").interactable);
    EXPECT_TRUE(panel->openButtonDot->ActiveSelf());
    // A quest the server had already paid would answer false, so true shows that the held request
    // was never paid. Three claims at 10 points make 30, enough for the milestone at 20 but not
    // for the one at 40. Both claims are needed to put out the dot.
    ASSERT_EQ(Claim("d_shrine"), true);
    ASSERT_EQ(ClaimMilestone(QuestType::Daily, 20), true);
    EXPECT_FALSE(panel->openButtonDot->ActiveSelf()) << "nothing left to claim";
}

} // namespace
} // namespace ostras
